/*
 * Turns a controller file into a checked AnimatorController. Load fills the record from the file,
 * then Check goes through states, curves, keys and transitions and throws at the first problem, so
 * a caller gets a complete controller or an exception. Animator indexes key values and looks up
 * states on the strength of these checks. The result holds no playing state or time, so several
 * animators can share one.
 */
#include "engine/ui/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/data/ObjectFile.h"

namespace pulsereel {
namespace {

// The counts must match the values Animator::Apply reads by index for each property, so a new
// property has to be added in both places. 0 marks an unknown name.
std::size_t ValueCount(const std::string& property) {
    if (property == "anchoredPosition") return 2;
    if (property == "localScale") return 3;
    if (property == "color") return 4;
    if (property == "alpha" || property == "active" || property == "turnAngle") return 1;
    return 0;
}

void Check(const AnimatorController& controller) {
    if (controller.states.size() > AnimatorController::kMaxStates) throw DataError("too many states");
    for (const AnimatorState& state : controller.states) {
        const std::string where = "state '" + state.name + "': ";
        // The finite test is needed besides the comparison, since NaN is not less than 0 and would
        // pass it.
        if (!std::isfinite(state.clip.length) || state.clip.length < 0.0f) throw DataError(where + "the length must be 0 or more");
        for (const AnimationTrack& curve : state.clip.curves) {
            const std::size_t count = ValueCount(curve.property);
            if (count == 0) throw DataError(where + "unknown property '" + curve.property + "'");
            if (curve.keys.empty() || curve.keys.size() > AnimatorController::kMaxKeysPerCurve)
                throw DataError(where + curve.property + " needs 1 to " + std::to_string(AnimatorController::kMaxKeysPerCurve) + " keys");
            // Starting below every finite number lets the first key have any finite time. Equal
            // times are accepted: 0, 1, 1 passes, while 0, 1, 0.5 throws.
            float last = -INFINITY;
            for (const AnimationKey& key : curve.keys) {
                if (key.value.size() != count) throw DataError(where + curve.property + " keys need " + std::to_string(count) + " numbers");
                if (!std::isfinite(key.time) || key.time < last) throw DataError(where + "key times must rise");
                last = key.time;
            }
        }
    }
    // Names are resolved against the whole state list, so a transition may lead to a state that
    // stands later in the file.
    auto known = [&](const std::string& name) { return controller.FindState(name) != nullptr; };
    if (!controller.defaultState.empty() && !known(controller.defaultState))
        throw DataError("no state '" + controller.defaultState + "' to start in");
    for (const AnimatorTransition& transition : controller.transitions) {
        if (!known(transition.to) || (!transition.from.empty() && !known(transition.from)))
            throw DataError("a transition names a missing state ('" + transition.from + "' to '" + transition.to + "')");
        // Catches a misspelt parameter at load. While playing, a parameter that was never set just
        // reads as false, and the condition would go wrong without a message.
        for (const AnimatorCondition& condition : transition.conditions)
            if (std::find(controller.parameters.begin(), controller.parameters.end(), condition.parameter) == controller.parameters.end())
                throw DataError("a transition names a missing parameter '" + condition.parameter + "'");
    }
}

}  // namespace

// If two states share a name, the first in the list is found. The pointer leads into the states
// vector, so it is good only while the controller lives and that vector is unchanged.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const AnimatorState& state : states)
        if (state.name == name) return &state;
    return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::filesystem::path& file) {
    const std::string origin = file.filename().string();
    auto controller = std::make_shared<AnimatorController>();
    // Errors from reading, filling and checking all leave as DataError with the file's name in
    // front, such as "menu.controller: too many states".
    try {
        LoadRecord(*controller, ReadObjectFile(file, origin));
        Check(*controller);
    } catch (const std::exception& error) {
        throw DataError(origin + ": " + error.what());
    }
    return controller;
}

// The quoted names here and below are the keys written in the content files, so changing one
// changes the file format.
void AnimationKey::Describe(FieldList<AnimationKey>& f) {
    f.Field("time", &AnimationKey::time);
    f.Field("value", &AnimationKey::value);
}
void AnimationTrack::Describe(FieldList<AnimationTrack>& f) {
    f.Field("path", &AnimationTrack::path);
    f.Field("property", &AnimationTrack::property);
    f.Field("keys", &AnimationTrack::keys);
}
void AnimationClip::Describe(FieldList<AnimationClip>& f) {
    f.Field("length", &AnimationClip::length);
    f.Field("loop", &AnimationClip::loop);
    f.Field("unscaledTime", &AnimationClip::unscaledTime);
    f.Field("curves", &AnimationClip::curves);
}
void AnimatorState::Describe(FieldList<AnimatorState>& f) {
    f.Field("name", &AnimatorState::name);
    f.Field("clip", &AnimatorState::clip);
}
void AnimatorCondition::Describe(FieldList<AnimatorCondition>& f) {
    f.Field("parameter", &AnimatorCondition::parameter);
    f.Field("value", &AnimatorCondition::value);
}
void AnimatorTransition::Describe(FieldList<AnimatorTransition>& f) {
    f.Field("from", &AnimatorTransition::from);
    f.Field("to", &AnimatorTransition::to);
    // A flag, not a number of seconds: Animator compares its running time with the clip's whole
    // length.
    f.Field("exitTime", &AnimatorTransition::exitTime);
    f.Field("conditions", &AnimatorTransition::conditions);
}
void AnimatorController::Describe(FieldList<AnimatorController>& f) {
    f.Field("parameters", &AnimatorController::parameters);
    f.Field("defaultState", &AnimatorController::defaultState);
    f.Field("states", &AnimatorController::states);
    f.Field("transitions", &AnimatorController::transitions);
}

}  // namespace pulsereel
