/*
 * Runs timed moves of interface rectangles. MoveAnchored records a start, a target and a length;
 * Step, registered for the animate phase, advances each record, writes the eased position and
 * drops finished ones. Completion callbacks are gathered during that pass and called after it.
 */
#include "engine/ui/Tween.h"

#include <cmath>

namespace pulsereel {

float Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        // The halves meet at t = 0.5, where both give 0.5; t = 0.75 gives -1 + 2.5 * 0.75 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutSine: return -(std::cos(Mathf::kPi * t) - 1.0f) * 0.5f;
    }
    return t;
}

Tween::Tween(Engine& engine) : engine_(engine), step_(engine.AddSystem(FramePhase::Animate, [this] { Step(); })) {}

// The registered step captures this object, so it must go before the object does.
Tween::~Tween() { engine_.RemoveSystem(step_); }

Tween::Id Tween::MoveAnchored(RectTransform& rect, Vector2 target, float seconds, Ease ease, std::function<void()> onComplete) {
    Tween& tween = Current();
    // The replaced move is dropped without its callback, and its id stops running.
    std::erase_if(tween.moves_, [&](const Move& m) { return m.rect.Get() == &rect; });
    const Id id = tween.nextId_++;
    rect.Layout();  // a local position written since the last layout becomes the start
    // An infinite or NaN length becomes zero, so the move arrives at the next step.
    tween.moves_.push_back({id, Handle<RectTransform>(rect), rect.anchoredPosition, target,
                            std::isfinite(seconds) ? seconds : 0.0f, 0.0, ease, std::move(onComplete)});
    return id;
}

bool Tween::Cancel(Id id) { return std::erase_if(moves_, [&](const Move& m) { return m.id == id; }) > 0; }

bool Tween::IsRunning(Id id) const {
    for (const Move& m : moves_)
        if (m.id == id) return true;
    return false;
}

void Tween::Step() {
    const float dt = engine_.time().unscaledDeltaTime;
    std::vector<std::function<void()>> finished;
    std::erase_if(moves_, [&](Move& m) {
        RectTransform* rect = m.rect.Get();
        // The rectangle is gone: the move is dropped and its callback never runs.
        if (rect == nullptr) return true;
        m.elapsed += dt;
        // The length test comes first, so the division below only sees a positive length.
        const bool done = !(m.seconds > 0.0f) || m.elapsed >= m.seconds - kEndTolerance;
        rect->anchoredPosition =
            done ? m.to : Lerp(m.from, m.to, Evaluate(m.ease, static_cast<float>(m.elapsed / m.seconds)));
        rect->Layout();
        // Moved out because the record is erased once this returns true.
        if (done && m.onComplete) finished.push_back(std::move(m.onComplete));
        return done;
    });
    // Callbacks run after the list is settled: they may start new moves.
    for (auto& callback : finished) callback();
}

}  // namespace pulsereel
