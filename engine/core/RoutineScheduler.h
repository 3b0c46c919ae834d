#pragma once
// Runs every live routine of the engine. Routines belong to a Behaviour (their
// owner) and end when it is destroyed, when its object is deactivated, or when
// stopped by name. Engine-internal: components use Behaviour::StartCoroutine.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace pulsereel {

class Behaviour;
struct TimeState;

/// Plain routines stop when their object is deactivated; invokes keep going.
enum class RoutineKind { Routine, Invoke };

class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    void Start(Behaviour& owner, std::string name, Routine routine, RoutineKind kind);
    /// Stops the owner's routines of that name and kind (every name when `name` is empty).
    void Stop(ObjectId owner, std::optional<std::string_view> name, std::optional<RoutineKind> kind);
    bool IsRunning(ObjectId owner, std::string_view name, RoutineKind kind) const;
    /// Resumes each routine whose wait is over; routines started this frame wait for the next.
    void ResumeReady();
    std::size_t RunningCount() const;

private:
    struct Entry {
        ObjectId owner;
        std::string name;
        RoutineKind kind;
        Routine::CoroutineHandle handle;
        std::uint64_t lastStepFrame = 0;
        double deadline = 0;
        bool stopped = false;
        bool running = false;
    };

    void Step(Entry& entry);
    bool Ready(const Entry& entry) const;
    void Finish(Entry& entry);

    static std::uint64_t Key(ObjectId owner) { return (std::uint64_t{owner.index} << 32) | owner.generation; }

    const TimeState& time_;
    std::vector<std::unique_ptr<Entry>> entries_;          // resume order
    std::unordered_map<std::uint64_t, std::vector<Entry*>> byOwner_;  // what each component runs
    std::size_t finishedCount_ = 0;                                   // entries waiting to be dropped
};

}  // namespace pulsereel
