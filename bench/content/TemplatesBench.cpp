// One frame of each built-in particle template at 720 x 1280, as the export draws
// it: a photo on layer 0, the template's particles, lights, lines and texts on
// layer 8, the spectrum sampler and every beat effect on a 120 BPM kick song.
// Frame/<template> is the whole engine frame (update, simulation, render).
// Run: taskset -c 0,1 build/release/bench/content/bench_content
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/Assets.h"
#include "tests/support/KickSong.h"
#include "tools/content/composition/CompositionStage.h"

namespace pulsereel {
namespace {

constexpr double kWarmUpSeconds = 1.0;  // prewarmed systems settle, first beats have fired
constexpr double kSongSeconds = 60.0;   // longer than any timing run, so beats go on throughout
constexpr float kGain = 100.0f;         // the screens' sampler gain: the kicks beat as in a video

TexturePtr Photo() {
    PixelBuffer pixels(900, 1200);
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            std::uint8_t* p = pixels.Row(y) + x * 4;
            p[0] = static_cast<std::uint8_t>(60 + y / 8);
            p[1] = static_cast<std::uint8_t>(90 + x / 10);
            p[2] = 160;
            p[3] = 255;
        }
    }
    return std::make_shared<Texture>(std::move(pixels));
}

void Frame(benchmark::State& state, const std::string& templatePath) {
    static const AudioClipPtr song = test::MakeKickSong({.seconds = kSongSeconds});
    content::Composition composition({templatePath, "", {Photo()}, song, kGain});
    composition.RunUntil(kWarmUpSeconds);
    for (auto _ : state) {
        composition.Step();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

const bool kRegistered = [] {
    std::vector<std::string> paths;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(PULSEREEL_CONTENT_DIR) / "prefabs" / "templates")) {
        paths.push_back("prefabs/templates/" + entry.path().filename().string());
    }
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        benchmark::RegisterBenchmark(("Frame/" + std::filesystem::path(path).stem().string()).c_str(), Frame, path)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();  // the frame is drawn on worker threads: the wall clock is what the export waits for
    }
    return true;
}();

}  // namespace
}  // namespace pulsereel
