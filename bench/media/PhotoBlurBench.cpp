// The blurred copy behind a fitted photo, made once per photo: from a decoded
// display-size photo (1080 x 1440, what a 12-megapixel photo is decoded to for
// the 720 x 1280 output). Run: build/release/bench/media/bench_media --benchmark_filter=Blur
#include <benchmark/benchmark.h>

#include "engine/media/PhotoBlur.h"

namespace pulsereel {
namespace {

void BM_BlurredCopyOfADisplayPhoto(benchmark::State& state) {
    PixelBuffer pixels(1080, 1440);
    for (std::size_t i = 0; i < pixels.rgba.size(); ++i) pixels.rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : (i * 37) % 251);
    const Texture photo(std::move(pixels));
    for (auto _ : state) benchmark::DoNotOptimize(media::BlurredCopy(photo, 0.05f));
}
BENCHMARK(BM_BlurredCopyOfADisplayPhoto)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pulsereel
