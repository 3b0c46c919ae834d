#pragma once
// Animator data, read from content files (".controller", JSON): named states
// each playing a clip of keyframed properties, bool parameters, and transitions
// between states on bool conditions.
//
// {"parameters": ["Image0", "Image1"], "defaultState": "Image0",
//  "states": [{"name": "Image0", "clip": {"length": 1, "loop": false, "unscaledTime": false,
//      "curves": [{"path": "Photo", "property": "anchoredPosition",
//                  "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [0, 100]}]}]}}],
//  "transitions": [{"from": "Image0", "to": "Image1", "conditions": [{"parameter": "Image0", "value": true}]}]}
//
// Properties: "anchoredPosition" (x, y), "localScale" (x, y, z), "color" (r, g, b, a)
// and "alpha" of the object's interface element, "active" (1 or 0, stepped),
// "turnAngle" (degrees) of its PerspectiveTurn.
// "path" names an object below the animator's ("" for its own). A transition
// without "from" leaves any state; with "exitTime" it waits for the clip's end.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Reflection.h"

namespace pulsereel {

struct AnimationKey {
    float time = 0.0f;          ///< seconds from the clip's start
    std::vector<float> value;   ///< 1 to 4 numbers by property
    static void Describe(FieldList<AnimationKey>& f);
};

struct AnimationTrack {
    std::string path;      ///< object below the animator's, "" for its own
    std::string property;  ///< anchoredPosition, localScale, color, alpha, active, turnAngle
    std::vector<AnimationKey> keys;  ///< by increasing time
    static void Describe(FieldList<AnimationTrack>& f);
};

struct AnimationClip {
    float length = 0.0f;        ///< seconds
    bool loop = false;          ///< default false
    bool unscaledTime = false;  ///< runs on real time while the time scale is 0 (default false)
    std::vector<AnimationTrack> curves;
    static void Describe(FieldList<AnimationClip>& f);
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    static void Describe(FieldList<AnimatorState>& f);
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;  ///< the bool the parameter must have (default true)
    static void Describe(FieldList<AnimatorCondition>& f);
};

struct AnimatorTransition {
    std::string from;  ///< "" leaves any state
    std::string to;
    bool exitTime = false;  ///< waits for the end of the clip (default false)
    std::vector<AnimatorCondition> conditions;  ///< all must hold
    static void Describe(FieldList<AnimatorTransition>& f);
};

struct AnimatorController {
    /// More would only come from broken or hostile files.
    static constexpr std::size_t kMaxStates = 256;
    static constexpr std::size_t kMaxKeysPerCurve = 4096;

    std::vector<std::string> parameters;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    const AnimatorState* FindState(std::string_view name) const;
    static void Describe(FieldList<AnimatorController>& f);

    /// Reads and checks a controller file; throws DataError naming the problem.
    static std::shared_ptr<AnimatorController> Load(const std::filesystem::path& file);
};

}  // namespace pulsereel
