#pragma once
// The built-in themes: each a frame around the user's one photo over a
// background, with beat effects listed in its ThemeDetails.

#include <string>
#include <vector>

#include "tools/content/backgrounds/BackgroundParts.h"

namespace pulsereel::backgrounds {

struct BuiltTheme {
    int id;               ///< above 50
    std::string name;     ///< ThemeName
    bool isNew;           ///< _IsNew
    bool unlocked;        ///< IsUnlockedDefault
    Json document;        ///< the prefab
    std::string path;     ///< content path of the prefab
};

/// The themes in list order; a first photo may get index 0, 1, 2 or 4.
std::vector<BuiltTheme> BuildThemes();

}  // namespace pulsereel::backgrounds
