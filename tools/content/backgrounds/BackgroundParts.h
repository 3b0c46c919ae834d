#pragma once
// Pieces shared by the built-in themes and transitions: sprite paths, the
// photo framing (a cover-cropped copy in a clipping window, or the whole
// photo fitted), beat effect fields and the lists an object template's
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

/// A photo as big as `size` square, keeping its shape: inside a clipping
/// window it covers the window for any photo from 16:9 to 9:16 when `size`
/// is at least 1.78 times the window's longer side.
int CoverPhoto(PrefabWriter& w, int parent, const std::string& name, float size, int placeholder, const Json& colour,
               std::vector<int>& imageIds);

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
