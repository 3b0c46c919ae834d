/*
 * Drives coroutines frame by frame: Start takes over a coroutine and runs its first step at once,
 * and ResumeReady later resumes each entry whose wait is over. Both go through Step, which then
 * either finishes the entry or turns the wait left in the promise into a deadline. entries_ owns
 * the entries, while byOwner_ holds plain pointers to them for lookups by component. Stopping
 * marks an entry and frees its coroutine, but the entry stays in both containers until the sweep
 * at the end of ResumeReady.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace pulsereel {
namespace {

// Frame times are sums of float steps; a wait of exactly k frames must not
// slip a frame over a rounding error.
constexpr double kWaitTolerance = 1e-6;

}  // namespace

// A coroutine handle does not own its frame, so frames still suspended are destroyed by hand.
// Finished entries have a null handle.
RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : entries_)
        if (entry->handle) entry->handle.destroy();
}

void RoutineScheduler::Start(Behaviour& owner, std::string name, Routine routine, RoutineKind kind) {
    auto entry = std::make_unique<Entry>();
    entry->owner = owner.objectId();
    entry->name = std::move(name);
    entry->kind = kind;
    entry->handle = routine.Release();
    // The reference is to the heap entry, not to a slot of entries_, so it stays valid when the
    // first step starts more routines and the vector grows.
    Entry& started = *entry;
    byOwner_[Key(started.owner)].push_back(&started);
    entries_.push_back(std::move(entry));
    Step(started);
}

void RoutineScheduler::Step(Entry& entry) {
    entry.running = true;
    entry.handle.resume();
    entry.running = false;
    // final_suspend suspends, so the promise can still be read after the coroutine has returned or
    // thrown. Finish destroys it.
    Routine::promise_type& promise = entry.handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& error) {
            const auto* owner = dynamic_cast<const Component*>(Object::Find(entry.owner));
            Log::Error("Routine " + entry.name + " of '" + (owner != nullptr ? owner->gameObject().name : "?") +
                       "' failed: " + error.what());
        } catch (...) {
            Log::Error("Routine " + entry.name + " failed");
        }
        Finish(entry);
        return;
    }
    // A routine stopped during its own step was only marked by Stop, because a running coroutine
    // must not be destroyed. Its frame is freed here, once it has suspended.
    if (entry.stopped || entry.handle.done()) {
        Finish(entry);
        return;
    }
    // Deadlines count from the end of this step: a scaled wait of 0.5 begun at time 2.0 is due at
    // 2.5. Frame and condition waits need no deadline.
    entry.lastStepFrame = time_.frameCount;
    switch (promise.wait.kind) {
        case RoutineWait::Kind::ScaledSeconds: entry.deadline = time_.time + promise.wait.seconds; break;
        case RoutineWait::Kind::RealSeconds: entry.deadline = time_.RealtimeSinceStartup() + promise.wait.seconds; break;
        default: break;
    }
}

void RoutineScheduler::Finish(Entry& entry) {
    // The handle is null after the first call, so a second one neither counts nor destroys the
    // routine again.
    if (entry.handle) ++finishedCount_;
    entry.stopped = true;
    if (entry.handle) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

bool RoutineScheduler::Ready(const Entry& entry) const {
    // At most one step per frame: a routine stepped in frame 10 is not ready before frame 11, even
    // with a wait of 0 seconds.
    if (entry.stopped || time_.frameCount <= entry.lastStepFrame) return false;
    const RoutineWait& wait = entry.handle.promise().wait;
    switch (wait.kind) {
        case RoutineWait::Kind::Frame: return true;
        case RoutineWait::Kind::ScaledSeconds: return time_.time + kWaitTolerance >= entry.deadline;
        case RoutineWait::Kind::RealSeconds: return time_.RealtimeSinceStartup() + kWaitTolerance >= entry.deadline;
        // An empty condition counts as met, since calling an empty std::function would throw.
        case RoutineWait::Kind::Condition: return !wait.condition || wait.condition();
    }
    return false;
}

void RoutineScheduler::ResumeReady() {
    // By index: steps may start routines (appended; they wait for the next frame).
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        if (entry.stopped) continue;
        // A member coroutine would go on using its destroyed owner, so it is ended without another
        // step.
        if (Object::Find(entry.owner) == nullptr) {
            Finish(entry);
            continue;
        }
        bool ready = false;
        try {
            ready = Ready(entry);
        } catch (const std::exception& error) {
            Log::Error("Routine " + entry.name + " wait condition failed: " + error.what());
            // ready is still false here, so the coroutine just destroyed is not resumed below.
            Finish(entry);
        }
        if (ready) Step(entry);
    }
    if (finishedCount_ == 0) return;
    finishedCount_ = 0;
    // The plain pointers go first, while the entries they point to still exist. An owner's key is
    // dropped with its last entry, so the lookup finds it for each stopped entry.
    for (const auto& entry : entries_) {
        if (!entry->stopped) continue;
        const auto owned = byOwner_.find(Key(entry->owner));
        std::erase(owned->second, entry.get());
        if (owned->second.empty()) byOwner_.erase(owned);
    }
    std::erase_if(entries_, [](const auto& entry) { return entry->stopped; });
}

// A missing name or kind matches all. Entries stay in the list until the sweep, so this loop does
// not change the vector it walks.
void RoutineScheduler::Stop(ObjectId owner, std::optional<std::string_view> name, std::optional<RoutineKind> kind) {
    const auto owned = byOwner_.find(Key(owner));
    if (owned == byOwner_.end()) return;
    for (Entry* entry : owned->second) {
        if (entry->stopped) continue;
        if (name && entry->name != *name) continue;
        if (kind && entry->kind != *kind) continue;
        entry->stopped = true;
        if (!entry->running) Finish(*entry);  // a running routine is finished when it suspends
    }
}

bool RoutineScheduler::IsRunning(ObjectId owner, std::string_view name, RoutineKind kind) const {
    const auto owned = byOwner_.find(Key(owner));
    if (owned == byOwner_.end()) return false;
    return std::any_of(owned->second.begin(), owned->second.end(), [&](const Entry* entry) {
        return !entry->stopped && entry->kind == kind && entry->name == name;
    });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) { return !entry->stopped; }));
}

}  // namespace pulsereel
