#pragma once
// Stand-in user photos for the contact sheets and thumbnails, drawn here so no
// outside picture is needed: a bright beach at noon and a dim city at dusk, 3:4
// like a phone photo so the framing of every layout shows, and the city filling
// the whole frame for the thumbnails.

#include "engine/render/Texture.h"

namespace pulsereel::contactsheet {

TexturePtr BrightPhoto();
TexturePtr DimPhoto();
/// The dusk city at the composition's 720 x 1280.
TexturePtr DimFullFrame();

}  // namespace pulsereel::contactsheet
