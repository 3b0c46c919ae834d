#pragma once
// The built-in catalogue, content/prefabs/Catalogue.prefab: one CategoryManagement
// object whose catList names each category, its icon and its ParticleList, which
// holds the category's ParticlePrefab records; and below it the theme and
// transition lists, taken from the backgrounds generator's own file when it exists,
// so every built-in list is in the one prefab the screens load.

#include "tools/content/templates/PrefabBuilder.h"

namespace pulsereel::content {

inline constexpr const char* kCataloguePath = "prefabs/Catalogue.prefab";
/// Where the contact sheet tool writes each template's button picture: <folder>/<UniqueID>.png.
inline constexpr const char* kThumbnailFolder = "sprites/thumbnails";

/// The theme and transition lists the backgrounds generator writes.
inline constexpr const char* kBackgroundListsPath = "prefabs/BackgroundCatalogue.prefab";

/// `backgroundLists`: the document at kBackgroundListsPath, or null when there is none yet.
Json CatalogueDocument(const Json& backgroundLists);

}  // namespace pulsereel::content
