#pragma once
// Pictures for the demo video, painted in code so the program ships no photos:
// a sunset over hills, a city skyline at night, a beach, a meadow of flowers.
// They come at phone camera sizes, portrait and landscape, so the demo takes
// the same road as a user's photos (reduced, framed, never stretched).

#include <vector>

#include "engine/render/Texture.h"

namespace pulsereel {

/// Long side of a sample photo in pixels: a phone picture after the gallery's
/// usual downscale, large enough to exercise the reduction of big photos.
inline constexpr int kSamplePhotoLongSide = 1920;

/// The sample photos, in showing order, each named after its subject; the same
/// pixels on every run. `longSide` scales them (tests use small ones).
std::vector<TexturePtr> MakeSamplePhotos(int longSide = kSamplePhotoLongSide);

}  // namespace pulsereel
