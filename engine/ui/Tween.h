#pragma once
// Moves interface rectangles' anchored positions to a target over seconds of
// real time, so a move runs the same whether the game clock runs or is stopped
// (time scale 0). Steps run in the animate phase; the completion callback runs
// in the frame the target is reached. A move ends quietly when its rectangle is
// destroyed; a new move of the same rectangle replaces the running one.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace pulsereel {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine };

/// Eased fraction for a linear fraction t in 0..1.
float Evaluate(Ease ease, float t);

class Tween {
public:
    using Id = std::uint64_t;

    explicit Tween(Engine& engine);
    ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    static Tween& Current() { return Engine::Current().Service<Tween>(); }

    /// Starts moving `rect` from where it is to `target` over `seconds` of real time.
    /// Zero or fewer seconds arrive at the next step.
    static Id MoveAnchored(RectTransform& rect, Vector2 target, float seconds, Ease ease = Ease::Linear,
                           std::function<void()> onComplete = {});
    /// Ends a move where it is, without its callback. False when it had ended.
    bool Cancel(Id id);
    bool IsRunning(Id id) const;

    /// A move ends once its elapsed time is within this of its length, so frame times
    /// that do not add up exactly in binary (1/30 s) still end it on the due frame.
    static constexpr double kEndTolerance = 1e-6;

    /// One step of every move by the frame's unscaled time.
    void Step();

private:
    struct Move {
        Id id;
        Handle<RectTransform> rect;
        Vector2 from, to;
        float seconds;
        double elapsed = 0.0;  // summed in double: thirty float frame times must make 1 s
        Ease ease;
        std::function<void()> onComplete;
    };

    Engine& engine_;
    Engine::SystemId step_;
    std::vector<Move> moves_;
    Id nextId_ = 1;
};

}  // namespace pulsereel
