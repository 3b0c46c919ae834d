#pragma once
// Stand-in user photos for the contact sheets and thumbnails, drawn here so no
// outside picture is needed: a bright beach at noon and a dim city at dusk, 3:4
// like a phone photo so the framing of every layout shows, and the city filling
// the whole frame for the thumbnails; hills and a flower in the other two shapes
// phones make, for the theme and transition sheets.

#include <vector>

#include "engine/render/Texture.h"

namespace pulsereel::contactsheet {

TexturePtr BrightPhoto();
TexturePtr DimPhoto();
/// The dusk city at the composition's 720 x 1280.
TexturePtr DimFullFrame();
/// Hills under a sunset, 16:9 like a photo taken holding the phone sideways.
TexturePtr LandscapePhoto();
/// A flower close up, square like a shared picture.
TexturePtr SquarePhoto();
/// Six photos of the three shapes in mixed order, each its own picture: portrait,
/// landscape, square, then a second of each, for a slideshow.
std::vector<TexturePtr> MixedPhotos();

}  // namespace pulsereel::contactsheet
