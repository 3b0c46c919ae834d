#pragma once
// Pieces shared by the built-in themes and transitions: sprite paths, the
// photo framing (the photo fitted or covering its clipping window by its
// shape, over a blurred copy of itself), beat effect fields and the lists an object template's
// effect arrays name.

#include <string>
#include <vector>

#include "tools/content/prefab/PrefabWriter.h"

namespace pulsereel::backgrounds {

using content::Colour;
using content::Json;
using content::Position;
using content::PrefabWriter;
using content::Rect;

inline std::string Sprite(const std::string& group, const std::string& name) {
    return "sprites/" + group + "/" + name + ".png";
}

/// The placeholder photos slots show until the user picks theirs, in turn.
std::string Placeholder(int index);

/// PhotoFraming's cover limit for a copy that always fills its window.
inline constexpr float kAlwaysCover = 100.0f;

/// A photo in the clipping window `parent`, sized for each photo's shape by
/// PhotoFraming with `coverLimit`; `size` square until it first frames.
int FramedPhotoImage(PrefabWriter& w, int parent, const std::string& name, float size, float coverLimit, int placeholder,
                     const Json& colour, std::vector<int>& imageIds);

/// A blurred copy of the photo covering the window `parent`, tinted by `colour`
/// (a darkening keeps it behind the sharp photo).
int BlurredBackdropImage(PrefabWriter& w, int parent, const std::string& name, float size, int placeholder,
                         const Json& colour, std::vector<int>& imageIds);

/// The fields every beat effect of the content starts from: the threshold the
/// editor's beat slider resets to, a spacing of a fifth of a second so only
/// strong onsets count, a short ramp and a gentle return.
Json BeatFields(bool marked, Json fields);

/// Lists of effect component ids by the name of the array that holds them.
struct EffectLists {
    Json lists = Json::object();
    void Add(const std::string& array, int componentId) { lists[array].push_back(componentId); }
    /// Every named array, empty when it got no effect.
    Json Fields(const std::vector<std::string>& arrays) const;
};

}  // namespace pulsereel::backgrounds
