// The studio's window loop as a person watching the live preview sees it: a
// 720 x 1280 window on a display of its own, the engine in realtime, the editor
// started from the host's home screen on a photo with the heaviest template (18),
// then every turn of the loop (input, the module's frame, the host's turn, the
// picture into the window) timed for a while. Reports the frames shown, the
// frame-time percentiles and the frames over the 60 Hz budget.
//
//   taskset -c 0,1 build/release/bench/studio/bench_studio
//   PULSEREEL_STUDIO_SECONDS=30 taskset -c 0,1 build/release/bench/studio/bench_studio

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/demo/SamplePhotos.h"
#include "app/studio/Studio.h"
#include "engine/render/PngFile.h"
#include "module/editor/AudioHelperMain.h"
#include "module/shell/ScreenList.h"
#include "tests/support/VirtualDisplay.h"

namespace {

using namespace pulsereel;
using LoopClock = std::chrono::steady_clock;

constexpr int kHeaviestTemplate = 18;
/// One frame at 60 Hz, the rate the window should keep up with.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

double MeasuredSeconds() {
    const char* given = std::getenv("PULSEREEL_STUDIO_SECONDS");
    const double seconds = given != nullptr ? std::atof(given) : 0.0;
    return seconds > 0 ? seconds : 10.0;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())))];
}

template <class Done>
bool StepUntil(Studio& studio, Done done, double seconds) {
    const auto deadline = LoopClock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (LoopClock::now() > deadline || !studio.Step()) return false;
    }
    return true;
}

void StudioWindowLoop(benchmark::State& state) {
    const test::VirtualDisplay display;
    if (!display.ready()) {
        state.SkipWithError(display.error().c_str());
        return;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pulsereel-bench-studio";
    std::filesystem::create_directories(folder / "videos");
    const std::filesystem::path photo = folder / "photo.png";
    SavePng(MakeSamplePhotos().front()->pixels(), photo.string());

    EngineSettings settings;
    settings.clockMode = ClockMode::Realtime;
    Engine engine(settings);
    StudioOptions options;
    options.picturesFolder = folder;
    Studio studio(engine, options, folder / "videos", StudioWindowSettings{720, 1280, false, false});
    if (!StepUntil(studio, [&] { return studio.screens().covering(); }, 30)) {
        state.SkipWithError("the home screen did not open");
        return;
    }
    // What the home screen's start sends, with the heaviest template in place of the default one.
    studio.screens().Send("CategoryManagement", "OnLoadUserData",
                          R"({"themeid": )" + std::to_string(kHeaviestTemplate) + R"(, "sound": "", "image": ")" + photo.string() +
                              R"(", "songname": "Bench", "selectedThemeId": "0"})");
    studio.screens().CloseAll();
    if (!StepUntil(studio, [&] { return AudioHelperMain::instance != nullptr && AudioHelperMain::instance->audioSourceAndroid->isPlaying(); }, 30)) {
        state.SkipWithError("the editor did not start");
        return;
    }
    StepUntil(studio, [] { return false; }, 1.0);  // the template's particles fill the screen

    std::vector<double> frameMs;
    for (auto _ : state) {
        frameMs.clear();
        const auto end = LoopClock::now() + std::chrono::duration<double>(MeasuredSeconds());
        auto last = LoopClock::now();
        while (last < end && studio.Step()) {
            const auto now = LoopClock::now();
            frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
    }
    const auto over = std::count_if(frameMs.begin(), frameMs.end(), [](double ms) { return ms > kFrameBudgetMs; });
    state.counters["frames"] = static_cast<double>(frameMs.size());
    state.counters["fps"] = static_cast<double>(frameMs.size()) / MeasuredSeconds();
    state.counters["p50_ms"] = Percentile(frameMs, 0.50);
    state.counters["p90_ms"] = Percentile(frameMs, 0.90);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["over_budget"] = static_cast<double>(over);
    std::filesystem::remove_all(folder);
}
BENCHMARK(StudioWindowLoop)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
