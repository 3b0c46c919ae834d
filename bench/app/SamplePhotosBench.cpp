// How long the demo waits for its pictures: the four sample photos at full size.
#include <benchmark/benchmark.h>

#include "app/demo/SamplePhotos.h"

namespace {

void BM_SamplePhotosFullSize(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(pulsereel::MakeSamplePhotos());
}
BENCHMARK(BM_SamplePhotosFullSize)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
