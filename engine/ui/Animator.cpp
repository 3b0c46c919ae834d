/*
 * Plays controller states by writing sampled key values into the animator's own object and those
 * below it. Enabling an animator adds it to a shared runtime, which calls Step on it in each
 * animate phase. Step either enters another state through a transition or advances the clip time,
 * and both ways end in Apply, which samples each curve and sets the property it names. Sampling
 * relies on what AnimatorController::Load has checked: curves have keys, in time order, with the
 * number of values their property needs.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PerspectiveTurn.h"

namespace pulsereel {
namespace {

/// Animators steps in the animate phase, in the order they were enabled.
class AnimatorRuntime {
public:
    // The registered callback holds this object's address, so the object cannot be copied and its
    // destructor takes the callback out again.
    explicit AnimatorRuntime(Engine& engine)
        : engine_(engine), step_(engine.AddSystem(FramePhase::Animate, [this] { StepAll(); })) {}
    ~AnimatorRuntime() { engine_.RemoveSystem(step_); }
    AnimatorRuntime(const AnimatorRuntime&) = delete;
    AnimatorRuntime& operator=(const AnimatorRuntime&) = delete;

    void Add(Animator& animator) { animators_.emplace_back(&animator); }
    void Remove(Animator& animator) {
        // Handles whose animator no longer exists are dropped in the same pass.
        std::erase_if(animators_, [&](const Handle<Animator>& h) { return h.Get() == &animator || !h; });
    }

private:
    void StepAll() {
        const std::vector<Handle<Animator>> present = animators_;  // a step may enable or disable others
        // Each handle is looked at again just before its step, so an animator that an earlier one
        // disabled or destroyed is skipped. One enabled during the pass is not in the copy and
        // gets its first step in the next pass.
        for (const Handle<Animator>& animator : present)
            if (Animator* live = animator.Get(); live != nullptr && live->isActiveAndEnabled()) live->Step();
    }

    Engine& engine_;
    Engine::SystemId step_;
    std::vector<Handle<Animator>> animators_;
};

// Needs at least one key. Outside the keys' range the first or last value holds. With keys 0 at
// time 0 and 100 at time 1, time 0.25 gives s = 0.25 and the value 25; stepped, it stays 0 until
// time 1.
std::vector<float> Sample(const AnimationTrack& curve, float time, bool stepped) {
    const auto& keys = curve.keys;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time. The two returns above make sure it exists and has a key
    // before it. Where inner keys share a time, the last of them counts from that time on.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    if (stepped || b.time <= a.time) return a.value;
    const float s = (time - a.time) / (b.time - a.time);
    std::vector<float> value(a.value.size());
    for (std::size_t i = 0; i < value.size(); ++i) value[i] = Mathf::Lerp(a.value[i], b.value[i], s);
    return value;
}

}  // namespace

void Animator::OnEnable() {
    Engine::Current().Service<AnimatorRuntime>().Add(*this);
    // Only an animator that has entered no state yet starts the default one. After a disable and
    // enable, the old state goes on from the time it had reached.
    if (state_.empty() && controller && !controller->defaultState.empty()) Play(controller->defaultState);
}

void Animator::OnDisable() { Engine::Current().Service<AnimatorRuntime>().Remove(*this); }

const AnimatorState* Animator::Current() const { return controller ? controller->FindState(state_) : nullptr; }

void Animator::Play(std::string_view name) {
    const std::shared_ptr<AnimatorController> keep = controller;  // as in Step
    const AnimatorState* state = controller ? controller->FindState(name) : nullptr;
    if (state == nullptr) {
        Log::Warning("'" + gameObject().name + "': the animator has no state '" + std::string(name) + "'");
        return;
    }
    Enter(*state);
}

void Animator::Enter(const AnimatorState& state) {
    // State and time are stored before the pose is applied, because an "active" key can wake a
    // component that calls Play. The state chosen there is then not overwritten here.
    state_ = state.name;
    time_ = 0.0f;
    Apply(state.clip, 0.0f);
}

void Animator::SetBool(std::string_view parameter, bool value) {
    const auto found = parameters_.find(parameter);
    if (found != parameters_.end())
        found->second = value;
    else
        parameters_.emplace(std::string(parameter), value);
}

bool Animator::GetBool(std::string_view parameter) const {
    const auto found = parameters_.find(parameter);
    return found != parameters_.end() && found->second;
}

// Needs a controller, which Step has checked. Transitions are tried in list order and the first
// that is ready wins, so their order in the file is their priority.
bool Animator::TakeTransition() {
    const AnimatorState* current = Current();
    for (const AnimatorTransition& transition : controller->transitions) {
        if (!transition.from.empty() && transition.from != state_) continue;
        if (transition.to == state_) continue;  // no transition restarts the state it leaves
        // The running time is not wrapped for a looping clip, so there the wait covers the first
        // round only. While no state is playing, such a transition cannot be taken.
        if (transition.exitTime && (current == nullptr || time_ < current->clip.length)) continue;
        // A transition with no conditions counts as holding.
        const bool hold = std::all_of(transition.conditions.begin(), transition.conditions.end(),
                                      [&](const AnimatorCondition& c) { return GetBool(c.parameter) == c.value; });
        if (!hold) continue;
        if (const AnimatorState* target = controller->FindState(transition.to)) {
            Enter(*target);
            return true;
        }
    }
    return false;
}

void Animator::Step() {
    // Held for the step: a component woken by an "active" key may swap the controller.
    const std::shared_ptr<AnimatorController> keep = controller;
    if (!keep) return;
    // At most one transition a frame: a chain of states whose conditions all hold
    // is walked one frame at a time, as a frame-based animator would.
    if (TakeTransition()) return;
    const AnimatorState* state = Current();
    if (state == nullptr) return;
    const AnimationClip& clip = state->clip;
    // The frame that enters a state shows its pose at time 0; the clip starts to move with the
    // following step.
    time_ += clip.unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    float sampleAt = time_;
    // With length 2 and a running time of 5, a looping clip is sampled at 1 and any other at 2, so
    // a finished clip keeps writing its last pose every frame. A clip of length 0 is sampled at
    // the running time, without wrap or limit.
    if (clip.loop && clip.length > 0.0f) sampleAt = std::fmod(time_, clip.length);
    Apply(clip, std::min(sampleAt, clip.length > 0.0f ? clip.length : sampleAt));
}

void Animator::Apply(const AnimationClip& clip, float time) {
    for (const AnimationTrack& curve : clip.curves) {
        Transform* target = &transform();
        if (!curve.path.empty()) {
            Handle<Transform> found = transform().Find(curve.path);
            if (!found) continue;  // a missing object is skipped, as a broken binding would be
            target = found.Get();
        }
        const std::vector<float> v = Sample(curve, time, curve.property == "active");
        if (curve.property == "anchoredPosition") {
            // A property whose component the object lacks is passed over without a log line, here
            // and in the branches below.
            if (auto* rect = dynamic_cast<RectTransform*>(target)) rect->anchoredPosition = {v[0], v[1]};
        } else if (curve.property == "localScale") {
            target->localScale = {v[0], v[1], v[2]};
        } else if (curve.property == "active") {
            target->gameObject().SetActive(v[0] >= 0.5f);
        } else if (curve.property == "turnAngle") {
            if (Handle<PerspectiveTurn> turn = target->gameObject().GetComponent<PerspectiveTurn>()) turn->angle = v[0];
        } else if (Handle<Graphic> graphic = target->gameObject().GetComponent<Graphic>()) {
            // Load lets no other property through, so what is left besides "color" is "alpha",
            // which keeps the graphic's red, green and blue as they are.
            if (curve.property == "color")
                graphic->color = {v[0], v[1], v[2], v[3]};
            else
                graphic->color.a = v[0];
        }
    }
}

void Animator::Describe(FieldList<Animator>& f) { f.Field("controller", &Animator::controller); }

}  // namespace pulsereel
