#pragma once
// A soft copy of a photo for the backdrop behind it: shrunk by averaging to a
// few dozen pixels, then three box passes each way (close to a Gaussian). The
// copy reports the photo's size, so a sprite over it draws where the photo
// would, and drawing it enlarged smooths it further for free.

#include "engine/render/Texture.h"

namespace pulsereel::media {

/// Longer side of the blurred copy's pixels: enough for a backdrop whose
/// detail is gone anyway, small enough that making one costs a pass over the photo.
inline constexpr int kBlurredSide = 72;

/// `radius` is the blur's radius as a fraction of the photo's longer side (0.02 soft .. 0.1 very soft).
/// Reads every pixel of the photo unless the photo was prepared.
TexturePtr BlurredCopy(const Texture& photo, float radius);

/// Shrinks a photo just decoded for its blurred copy, on the decoding thread, so that
/// BlurredCopy of it (on the main thread, once it is shown) only blurs the few thousand
/// pixels of the shrunk one: the same picture, without the pass over the photo. Kept
/// for the last few photos prepared, by the texture's stamp (new pixels are shrunk again).
/// Thread-safe.
void PrepareBlurredCopy(const Texture& photo);

}  // namespace pulsereel::media
