#pragma once
// The built-in transitions: six full-frame photo slots shown one after another
// by an animator whose state "Image"+k shows photo k; setting the parameter
// "Image"+k moves on to photo k + 1 with the transition's motion.

#include <string>
#include <vector>

#include "tools/content/backgrounds/BackgroundParts.h"

namespace pulsereel::backgrounds {

struct BuiltTransition {
    int id;                 ///< 1 to 50
    std::string name;       ///< TransactionName
    bool isNew;             ///< IsNew
    bool unlocked;          ///< IsUnlockedDefault
    Json document;          ///< the prefab
    std::string path;       ///< content path of the prefab
    Json controller;        ///< the animator controller
    std::string controllerPath;
};

std::vector<BuiltTransition> BuildTransitions();

}  // namespace pulsereel::backgrounds
