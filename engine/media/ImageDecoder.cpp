/*
 * Chooses a decoder from the bytes themselves and holds the sizing and turning steps for decoders
 * to share. DecodeImage passes the bytes to the matching decoder, then prepares a blurred copy if
 * one is wanted. A decoder can refuse a size with CheckImageSize, get its target from ReducedSize
 * while the pixels are still in stored orientation, and finish with MakeUprightTexture, which
 * turns them and gives the texture the unreduced upright size.
 */
#include "engine/media/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/media/ExifOrientation.h"
#include "engine/media/ImageFormats.h"
#include "engine/media/PhotoBlur.h"

namespace pulsereel {
namespace media {

std::string CheckImageSize(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) return "picture has no pixels";
    // The product is formed only once both sides are within the limit, which keeps huge header
    // values from overflowing it.
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
        return "picture too large: " + std::to_string(width) + " x " + std::to_string(height) + " pixels (limit " +
               std::to_string(kMaxImageSide) + " a side, " + std::to_string(kMaxImagePixels) + " pixels)";
    return {};
}

Size ReducedSize(int width, int height, int orientation, const DecodeOptions& options) {
    if (options.outputWidth <= 0 || options.outputHeight <= 0) return {width, height};
    // The output is given upright; the pixels are reduced before they are turned.
    const int wanted = SwapsAxes(orientation) ? options.outputHeight : options.outputWidth;
    const int wantedHeight = SwapsAxes(orientation) ? options.outputWidth : options.outputHeight;
    const double widthScale = static_cast<double>(wanted) / width, heightScale = static_cast<double>(wantedHeight) / height;
    // The larger ratio makes the picture cover the output: 4000 x 2000 for 1000 x 1000 has ratios
    // 0.25 and 0.5, so it becomes 2000 x 1000.
    double scale = std::max(widthScale, heightScale);
    // Limits how far covering may go beyond the size that just fits. With a limit of 1.5 the same
    // picture stops at 0.25 * 1.5 = 0.375, giving 1500 x 750.
    if (options.largestEnlargement > 0) scale = std::min(scale, std::min(widthScale, heightScale) * options.largestEnlargement);
    if (scale >= 1.0) return {width, height};
    // Rounding up, with at least 1, keeps a very thin picture from losing a side.
    return {std::clamp(static_cast<int>(std::ceil(width * scale)), 1, width),
            std::clamp(static_cast<int>(std::ceil(height * scale)), 1, height)};
}

TexturePtr MakeUprightTexture(int storedWidth, int storedHeight, int orientation, PixelBuffer pixels) {
    const bool swap = SwapsAxes(orientation);
    const int reportedWidth = swap ? storedHeight : storedWidth;
    const int reportedHeight = swap ? storedWidth : storedHeight;
    if (orientation == kUprightOrientation)
        return std::make_shared<Texture>(reportedWidth, reportedHeight, std::move(pixels));

    // Upright pixel (x, y) is stored pixel origin + x * step + y * rowStep.
    const std::ptrdiff_t w = pixels.width;  // stored orientation, possibly reduced
    const std::ptrdiff_t h = pixels.height;
    struct Walk {
        std::ptrdiff_t origin, step, rowStep;
    };
    // Offsets count pixels, not bytes. For a 3 x 2 buffer and orientation 6, the origin is 3 and
    // the step -3, so the top upright row takes stored pixels 3 and 0.
    const Walk walks[9] = {
        {0, 1, w}, {0, 1, w},                    // 0 (unused) and 1: as stored
        {w - 1, -1, w},                          // 2: mirrored left-right
        {(h - 1) * w + w - 1, -1, -w},           // 3: turned half a turn
        {(h - 1) * w, 1, -w},                    // 4: mirrored top-bottom
        {0, w, 1},                               // 5: transposed
        {(h - 1) * w, -w, 1},                    // 6: turned a quarter right
        {(h - 1) * w + w - 1, -w, -1},           // 7: transversed
        {w - 1, w, -1},                          // 8: turned a quarter left
    };
    // The orientation is used as an index unchecked, so callers must pass 0 to 8;
    // ReadExifOrientation returns 1 to 8.
    const Walk walk = walks[orientation];
    PixelBuffer upright(swap ? pixels.height : pixels.width, swap ? pixels.width : pixels.height);
    const std::uint8_t* source = pixels.rgba.data();
    for (int y = 0; y < upright.height; ++y) {
        std::uint8_t* target = upright.Row(y);
        std::ptrdiff_t at = walk.origin + y * walk.rowStep;
        for (int x = 0; x < upright.width; ++x, at += walk.step) std::memcpy(target + x * 4, source + at * 4, 4);
    }
    return std::make_shared<Texture>(reportedWidth, reportedHeight, std::move(upright));
}

}  // namespace media

namespace {

DecodedImage DecodeAnyFormat(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.empty()) return {nullptr, "no picture data (0 bytes)"};
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return media::DecodeJpeg(bytes, options);
    // The size test must come first, because std::equal reads the full signature length from
    // bytes.
    if (bytes.size() >= sizeof kPngSignature && std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin()))
        return media::DecodePng(bytes, options);
    if (media::IsWebp(bytes)) return media::DecodeWebp(bytes, options);
    if (media::IsHeic(bytes)) return media::DecodeHeif(bytes, options);
    return {nullptr, "not a JPEG, PNG, WebP or HEIC picture"};
}

}  // namespace

DecodedImage DecodeImage(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    DecodedImage image = DecodeAnyFormat(bytes, options);
    // A failed decode has no texture to blur, and its error text is returned unchanged.
    if (options.prepareBlur && image.texture) media::PrepareBlurredCopy(*image.texture);
    return image;
}

}  // namespace pulsereel
