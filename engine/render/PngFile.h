#pragma once
// PNG snapshots of pictures and PNG reading. Pictures are premultiplied in memory
// (Texture.h); files hold straight alpha, so writing divides by alpha and reading
// multiplies by it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/render/Texture.h"

namespace pulsereel {

/// Largest PNG read, in pixels: a 40-megapixel photo; beyond that the decoded
/// picture alone would pass 160 MB.
inline constexpr std::uint64_t kMaxPngPixels = 40'000'000;

/// Writes the picture as an 8-bit RGBA PNG. The file appears under `path` only
/// when complete (written beside it, then renamed). False, with an error logged, on failure.
bool SavePng(const PixelBuffer& picture, const std::string& path);

/// Decodes PNG bytes into a premultiplied picture; nothing (with an error logged)
/// for damaged or oversized input.
std::optional<PixelBuffer> DecodePng(std::span<const std::uint8_t> bytes);

/// Reads and decodes a PNG file.
std::optional<PixelBuffer> LoadPng(const std::string& path);

/// Straight-alpha copy of a premultiplied picture (each channel divided by alpha).
PixelBuffer Unpremultiplied(const PixelBuffer& picture);

}  // namespace pulsereel
