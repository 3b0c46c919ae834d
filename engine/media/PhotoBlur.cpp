#include "engine/media/PhotoBlur.h"

#include <algorithm>
#include <cmath>

#include "engine/media/RowReducer.h"

namespace pulsereel::media {
namespace {

constexpr int kBoxPasses = 3;  // three box passes are within a few percent of a Gaussian

PixelBuffer Shrunk(const PixelBuffer& source) {
    const int longer = std::max(source.width, source.height);
    if (longer <= kBlurredSide) return source;
    const int width = std::max(1, source.width * kBlurredSide / longer);
    const int height = std::max(1, source.height * kBlurredSide / longer);
    RowReducer reducer(source.width, source.height, width, height);
    for (int y = 0; y < source.height; ++y) reducer.AddRow(source.Row(y));
    return reducer.Take();
}

/// One box pass of `radius` along a line of `count` pixels `stride` bytes apart,
/// edges repeated, through `line` (scratch of count * 4).
void BoxLine(std::uint8_t* first, int count, std::ptrdiff_t stride, int radius, std::vector<int>& line) {
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 4; ++c) line[static_cast<std::size_t>(i) * 4 + c] = first[i * stride + c];
    const int window = 2 * radius + 1;
    int sum[4] = {};
    const auto at = [&](int i, int c) { return line[static_cast<std::size_t>(std::clamp(i, 0, count - 1)) * 4 + c]; };
    for (int c = 0; c < 4; ++c)
        for (int i = -radius; i <= radius; ++i) sum[c] += at(i, c);
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 4; ++c) {
            first[i * stride + c] = static_cast<std::uint8_t>((sum[c] + window / 2) / window);
            sum[c] += at(i + radius + 1, c) - at(i - radius, c);
        }
    }
}

}  // namespace

TexturePtr BlurredCopy(const Texture& photo, float radius) {
    PixelBuffer pixels = Shrunk(photo.pixels());
    if (pixels.width == 0 || pixels.height == 0) return std::make_shared<Texture>(photo.width(), photo.height(), std::move(pixels));
    // Each pass spreads by its radius; three of them together by about radius * sqrt(3).
    const float longer = static_cast<float>(std::max(pixels.width, pixels.height));
    const int passRadius = std::max(1, static_cast<int>(std::lround(radius * longer / std::sqrt(float{kBoxPasses}))));
    std::vector<int> line(static_cast<std::size_t>(std::max(pixels.width, pixels.height)) * 4);
    const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(pixels.width) * 4;
    for (int pass = 0; pass < kBoxPasses; ++pass) {
        for (int y = 0; y < pixels.height; ++y) BoxLine(pixels.Row(y), pixels.width, 4, passRadius, line);
        for (int x = 0; x < pixels.width; ++x) BoxLine(pixels.rgba.data() + x * 4, pixels.height, rowBytes, passRadius, line);
    }
    auto blurred = std::make_shared<Texture>(photo.width(), photo.height(), std::move(pixels));
    blurred->opaque = photo.opaque;
    blurred->name = photo.name + " (blurred)";
    return blurred;
}

}  // namespace pulsereel::media
