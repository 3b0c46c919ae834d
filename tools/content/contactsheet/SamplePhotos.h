#pragma once
// Stand-in user photos for the contact sheets and thumbnails, drawn here so no
// outside picture is needed: a bright beach at noon and a dim city at dusk, both
// 3:4 like a phone photo, so the framing of every layout shows.

#include "engine/render/Texture.h"

namespace pulsereel::contactsheet {

TexturePtr BrightPhoto();
TexturePtr DimPhoto();

}  // namespace pulsereel::contactsheet
