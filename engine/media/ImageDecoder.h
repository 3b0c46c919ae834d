#pragma once
// Decodes photo bytes (JPEG, PNG, WebP, HEIC) into a texture: upright (EXIF orientation applied),
// premultiplied RGBA8, reporting the upright size of the picture. When the output
// the picture will be drawn into is given, the texture holds a reduced copy that
// covers that output (PNG: exactly; JPEG: the nearest DCT scale n/8 above it),
// made once while decoding, so a 50 MP photo never sits in memory at full size.

#include <cstdint>
#include <span>
#include <string>

#include "engine/render/Texture.h"

namespace pulsereel {

/// Largest picture side accepted. Above this no phone or camera photo exists, and the
/// decoders would need row buffers of hundreds of megabytes.
inline constexpr int kMaxImageSide = 16384;
/// Largest picture area accepted (pixels): 100 MP is above every phone sensor of today
/// and bounds a full-size decode to 400 MB.
inline constexpr std::int64_t kMaxImagePixels = 100'000'000;

struct DecodeOptions {
    int outputWidth = 0;   ///< width in pixels of the output the picture is drawn into; 0 = full size (default)
    int outputHeight = 0;  ///< height in pixels of that output; 0 = full size (default)
    /// The most the picture is drawn enlarged over its size fitted whole into the output;
    /// the reduced copy needs to cover no more. 0 (default) = the picture may cover the
    /// output. A wide photo in a tall output covers it at over twice its fitted size.
    float largestEnlargement = 0.0f;
    /// Also make what the photo's blurred copy is made from (see PhotoBlur.h) on the
    /// decoding thread, for photos shown over a blurred backdrop. Default false.
    bool prepareBlur = false;
};

struct DecodedImage {
    TexturePtr texture;  ///< set on success
    std::string error;   ///< set on failure: what was wrong with the bytes
};

/// Safe on any bytes: corrupt, truncated or oversized pictures give an error, never a crash.
/// Sizes are checked against the caps right after the header, before any large allocation.
DecodedImage DecodeImage(std::span<const std::uint8_t> bytes, const DecodeOptions& options = {});

}  // namespace pulsereel
