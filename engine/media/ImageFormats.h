#pragma once
// Internal to the photo decoder: the format readers and what they share.

#include <cstdint>
#include <span>
#include <string>

#include "engine/media/ImageDecoder.h"

namespace pulsereel::media {

/// Checks a header's size against the caps; returns the error text, naming the
/// size the header gives, or "".
std::string CheckImageSize(std::int64_t width, std::int64_t height);

/// The size of the reduced copy (in stored orientation) for a stored picture of
/// width x height whose EXIF orientation is `orientation`: the smallest size at the
/// picture's aspect that covers the requested output, never larger than the picture.
struct Size {
    int width = 0;
    int height = 0;
};
Size ReducedSize(int width, int height, int orientation, const DecodeOptions& options);

/// Builds the final texture: rotates/mirrors the decoded pixels upright.
TexturePtr MakeUprightTexture(int storedWidth, int storedHeight, int orientation, PixelBuffer pixels);

DecodedImage DecodeJpeg(std::span<const std::uint8_t> bytes, const DecodeOptions& options);
DecodedImage DecodePng(std::span<const std::uint8_t> bytes, const DecodeOptions& options);
/// "RIFF", a size, "WEBP".
bool IsWebp(std::span<const std::uint8_t> bytes);
/// An ISO file-type box naming a HEIF brand of HEVC pictures.
bool IsHeic(std::span<const std::uint8_t> bytes);
DecodedImage DecodeWebp(std::span<const std::uint8_t> bytes, const DecodeOptions& options);
DecodedImage DecodeHeif(std::span<const std::uint8_t> bytes, const DecodeOptions& options);

}  // namespace pulsereel::media
