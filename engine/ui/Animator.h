#pragma once
// Plays the states of an animator controller on its object: one state at a
// time, its clip sampled every frame in the animate phase (on scaled time unless
// the clip runs on real time), bool parameters, and transitions taken as soon
// as their conditions hold. Play(state) switches at once.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/AnimatorController.h"

namespace pulsereel {

class Animator : public Behaviour {
public:
    std::shared_ptr<AnimatorController> controller;  ///< none: the animator does nothing

    void OnEnable() override;
    void OnDisable() override;

    /// Starts the state from its beginning now and shows its first pose; an unknown
    /// name is logged and changes nothing.
    void Play(std::string_view state);
    void SetBool(std::string_view parameter, bool value);
    /// False for a parameter never set.
    bool GetBool(std::string_view parameter) const;
    /// The state playing now, "" before any.
    const std::string& currentState() const { return state_; }
    /// Seconds into the current state's clip.
    float stateTime() const { return time_; }

    /// One animate step: transitions, then the clip advances by its frame time.
    void Step();

    static void Describe(FieldList<Animator>& f);

private:
    void Enter(const AnimatorState& state);
    void Apply(const AnimationClip& clip, float time);
    const AnimatorState* Current() const;
    bool TakeTransition();

    std::string state_;
    float time_ = 0.0f;
    std::map<std::string, bool, std::less<>> parameters_;
};

}  // namespace pulsereel
