// Decoding a 12-megapixel phone photo for display (a 720x1280 output) and at full
// size. Run: build/release/bench/bench_media
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "engine/media/ImageDecoder.h"
#include "tests/support/ImageFixtures.h"

namespace pulsereel {
namespace {

constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;

/// Smooth light with fine texture and grain, compressed like a phone camera (quality
/// 90): about the size (3 to 4 MB) and entropy of a real photo.
const std::vector<std::uint8_t>& Photo(int orientation) {
    static std::vector<std::uint8_t> photos[9];
    std::vector<std::uint8_t>& photo = photos[orientation];
    if (photo.empty()) {
        PixelBuffer pixels(kPhotoWidth, kPhotoHeight);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> grain(-14, 14);
        for (int y = 0; y < kPhotoHeight; ++y) {
            std::uint8_t* row = pixels.Row(y);
            for (int x = 0; x < kPhotoWidth; ++x) {
                const int texture = ((x * 7) ^ (y * 5)) % 23;
                const int base[3] = {x * 230 / kPhotoWidth + texture, y * 230 / kPhotoHeight + texture,
                                     ((x / 300 + y / 300) % 2) * 120 + 60 + texture};
                for (int c = 0; c < 3; ++c) row[x * 4 + c] = static_cast<std::uint8_t>(std::clamp(base[c] + grain(random), 0, 255));
                row[x * 4 + 3] = 255;
            }
        }
        photo = test::EncodeJpeg(pixels, {.quality = 90, .exifOrientation = orientation});
    }
    return photo;
}

void Decode(benchmark::State& state, int orientation, DecodeOptions options) {
    const std::vector<std::uint8_t>& photo = Photo(orientation);
    for (auto _ : state) {
        DecodedImage image = DecodeImage(photo, options);
        if (!image.texture) state.SkipWithError(image.error.c_str());
        benchmark::DoNotOptimize(image);
    }
    state.counters["jpeg_MB"] = static_cast<double>(photo.size()) / 1e6;
}

void BM_Decode12MpForDisplayLandscape(benchmark::State& state) { Decode(state, 1, {720, 1280}); }
void BM_Decode12MpForDisplayPortraitPhoto(benchmark::State& state) { Decode(state, 6, {720, 1280}); }
/// As the editor asks: no larger than a slideshow draws it, with its blurred copy's shrink.
void BM_Decode12MpForSlideshowLandscape(benchmark::State& state) { Decode(state, 1, {720, 1280, 2.0f, true}); }
void BM_Decode12MpThumbnail(benchmark::State& state) { Decode(state, 1, {256, 256}); }
void BM_Decode12MpFullSize(benchmark::State& state) { Decode(state, 1, {}); }

BENCHMARK(BM_Decode12MpForDisplayLandscape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode12MpForDisplayPortraitPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode12MpForSlideshowLandscape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode12MpThumbnail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode12MpFullSize)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pulsereel
