#pragma once
// PNG snapshots of pictures. Pictures are premultiplied in memory (Texture.h);
// files hold straight alpha, so writing divides by alpha. (Reading pictures is
// the image decoder's job: engine/media/ImageDecoder.h.)

#include <cstdint>
#include <string>

#include "engine/render/Texture.h"

namespace pulsereel {

/// Writes the picture as an 8-bit RGBA PNG. The file appears under `path` only
/// when complete (written beside it, then renamed). False, with an error logged, on failure.
bool SavePng(const PixelBuffer& picture, const std::string& path);

/// Straight-alpha copy of a premultiplied picture (each channel divided by alpha).
PixelBuffer Unpremultiplied(const PixelBuffer& picture);

}  // namespace pulsereel
