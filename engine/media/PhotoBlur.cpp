#include "engine/media/PhotoBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <optional>

#include "engine/media/RowReducer.h"

namespace pulsereel::media {
namespace {

constexpr int kBoxPasses = 3;  // three box passes are within a few percent of a Gaussian
/// Shrunk photos kept for BlurredCopy: two slideshows' worth (a selection fills six slots).
constexpr std::size_t kPreparedKept = 12;

struct PreparedShrink {
    Texture::Stamp stamp = 0;  ///< 0: free (no texture has it)
    PixelBuffer shrunk;
};

/// Filled on the media workers, read on the main thread.
class PreparedShrinks {
public:
    void Keep(Texture::Stamp stamp, PixelBuffer shrunk) {
        const std::lock_guard lock(mutex_);
        kept_[next_] = {stamp, std::move(shrunk)};
        next_ = (next_ + 1) % kPreparedKept;
    }
    std::optional<PixelBuffer> Find(Texture::Stamp stamp) {
        const std::lock_guard lock(mutex_);
        for (const PreparedShrink& entry : kept_)
            if (entry.stamp == stamp) return entry.shrunk;
        return std::nullopt;
    }

private:
    std::mutex mutex_;
    std::array<PreparedShrink, kPreparedKept> kept_;
    std::size_t next_ = 0;
};

PreparedShrinks& Prepared() {
    static PreparedShrinks prepared;
    return prepared;
}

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

void PrepareBlurredCopy(const Texture& photo) { Prepared().Keep(photo.stamp(), Shrunk(photo.pixels())); }

TexturePtr BlurredCopy(const Texture& photo, float radius) {
    std::optional<PixelBuffer> prepared = Prepared().Find(photo.stamp());
    PixelBuffer pixels = prepared ? std::move(*prepared) : Shrunk(photo.pixels());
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
