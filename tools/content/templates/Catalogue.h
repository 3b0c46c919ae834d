#pragma once
// The built-in template catalogue, content/prefabs/Catalogue.prefab: one
// CategoryManagement object whose catList names each category, its icon and its
// ParticleList, which holds the category's ParticlePrefab records. The theme and
// transition lists are the backgrounds generator's, in their own file.

#include "tools/content/prefab/PrefabWriter.h"

namespace pulsereel::content {

inline constexpr const char* kCataloguePath = "prefabs/Catalogue.prefab";
/// Where the contact sheet tool writes each template's button picture: <folder>/<UniqueID>.png.
inline constexpr const char* kThumbnailFolder = "sprites/thumbnails";

Json CatalogueDocument();

}  // namespace pulsereel::content
