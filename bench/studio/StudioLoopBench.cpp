// The studio's window loop as a person watching the live preview sees it: a
// 720 x 1280 window on a display of its own, the engine in realtime, the editor
// started from the host's home screen on a photo and a kick track with the
// heaviest template (18) over the heaviest theme (3, Neon Pulse), then every turn of the loop (input, the module's frame,
// the host's turn, the picture into the window) timed for a while. Reports the
// frames shown, the frame-time percentiles, the frames over the 60 Hz budget and
// the display refreshes they missed (dropped), and the delay from each kick
// leaving the sound device to the picture in which the effects pulse on it.
//
// The kick leaves the device when the device's play position, its own buffer's
// latency included, passes the kick's first sample; the pulse is the first frame
// whose published spectrum value crosses the lowest beat threshold of the live
// effects, shown when that turn's picture is presented. The sound goes through
// SDL's disk driver into /dev/null unless SDL_AUDIODRIVER names another, so the
// device takes samples at its real pace on a machine without sound.
//
//   taskset -c 0,1 build/release/bench/studio/bench_studio
//   PULSEREEL_STUDIO_SECONDS=30 taskset -c 0,1 build/release/bench/studio/bench_studio

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

#include "app/demo/SamplePhotos.h"
#include "app/studio/Studio.h"
#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/PngFile.h"
#include "module/editor/AudioHelperMain.h"
#include "module/effects/AudioSpectrum.h"
#include "module/export/ExportController.h"
#include "module/effects/AudioSpecturmBase.h"
#include "module/shell/ScreenList.h"
#include "tests/support/KickSong.h"
#include "tests/support/ToneFile.h"
#include "tests/support/VirtualDisplay.h"

namespace {

using namespace pulsereel;
using LoopClock = std::chrono::steady_clock;

constexpr int kHeaviestTemplate = 18;
/// Neon Pulse: under template 18 the costliest theme to draw at full size
/// (bench_editor TemplateOverTheme: 21.9 ms a frame against 16.1 to 19.5 for the others).
constexpr int kHeaviestTheme = 3;
/// One frame at 60 Hz, the rate the window should keep up with.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
/// Kicks per minute of the bench's song, and its length: longer than any measured run.
constexpr double kKickBpm = 120;
constexpr double kSongSeconds = 90;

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

/// The song time the listener hears now: the song's play position less what is mixed but
/// not yet out of the device.
double HeardSongSeconds(const AudioSource& song) {
    const AudioSystem& audio = AudioRuntime::Current().system();
    return song.time() - static_cast<double>(audio.mixedFrames() - audio.heardFrames()) / audio.outputSampleRate();
}

/// The lowest beat threshold among the live effects: the value at which the first of them pulses.
float LowestBeatThreshold() {
    float lowest = std::numeric_limits<float>::max();
    for (const Handle<AudioSpecturmBase>& effect : FindObjectsOfType<AudioSpecturmBase>()) lowest = std::min(lowest, effect->bias);
    return lowest;
}

/// The theme the editor shows, as the export would record it.
std::string ShownTheme() {
    const ExportController* state = ExportController::instance;
    return state != nullptr && state->selectedTheme ? state->selectedTheme->name() : std::string("no theme");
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
    test::KickPattern pattern;
    pattern.bpm = kKickBpm;
    pattern.seconds = kSongSeconds;
    pattern.sampleRate = test::kWav.sampleRate;
    const std::filesystem::path song = folder / "kicks.wav";
    const auto kicks = test::MakeKickSong(pattern);
    test::WriteSongFile(song, test::kWav, kicks->data(), kicks->channels());
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);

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
    // What the home screen's start sends, with the heaviest template and theme in place of the default ones.
    studio.screens().Send("CategoryManagement", "OnLoadUserData",
                          R"({"themeid": )" + std::to_string(kHeaviestTemplate) + R"(, "sound": ")" + song.string() + R"(", "image": ")" + photo.string() +
                              R"(", "songname": "Bench", "selectedThemeId": ")" + std::to_string(kHeaviestTheme) + R"("})");
    studio.screens().CloseAll();
    if (!StepUntil(studio, [&] { return AudioHelperMain::instance != nullptr && AudioHelperMain::instance->audioSourceAndroid->isPlaying(); }, 30)) {
        state.SkipWithError("the editor did not start");
        return;
    }
    state.SetLabel(ShownTheme());
    StepUntil(studio, [] { return false; }, 1.0);  // the template's particles fill the screen

    const AudioSource& player = *AudioHelperMain::instance->audioSourceAndroid;
    const double period = 60.0 / kKickBpm;
    std::vector<double> frameMs, pulseDelayMs;
    for (auto _ : state) {
        frameMs.clear();
        pulseDelayMs.clear();
        const float threshold = LowestBeatThreshold();
        const auto start = LoopClock::now();
        const auto end = start + std::chrono::duration<double>(MeasuredSeconds());
        const auto secondsAt = [&](LoopClock::time_point at) { return std::chrono::duration<double>(at - start).count(); };
        auto last = start;
        double heard = HeardSongSeconds(player);
        double kickHeardAt = -1;  // when the last kick came out of the device, loop seconds; -1: none waiting
        bool above = AudioSpectrum::spectrumValue > threshold;
        while (last < end && studio.Step()) {
            const auto now = LoopClock::now();
            frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            // A kick crossed between the last turn and this one: placed in between by the play position's pace.
            const double heardNow = HeardSongSeconds(player);
            const double kick = std::floor(heardNow / period) * period;
            if (heardNow > heard && kick > heard)
                kickHeardAt = secondsAt(last) + (secondsAt(now) - secondsAt(last)) * (kick - heard) / (heardNow - heard);
            heard = heardNow;
            const bool aboveNow = AudioSpectrum::spectrumValue > threshold;
            if (aboveNow && !above && kickHeardAt >= 0) {
                pulseDelayMs.push_back((secondsAt(now) - kickHeardAt) * 1000.0);
                kickHeardAt = -1;
            }
            above = aboveNow;
            last = now;
        }
    }
    const auto over = std::count_if(frameMs.begin(), frameMs.end(), [](double ms) { return ms > kFrameBudgetMs; });
    double dropped = 0;  // display refreshes that passed without a new picture
    for (const double ms : frameMs) dropped += std::max(0.0, std::round(ms / kFrameBudgetMs) - 1);
    state.counters["frames"] = static_cast<double>(frameMs.size());
    state.counters["fps"] = static_cast<double>(frameMs.size()) / MeasuredSeconds();
    state.counters["p50_ms"] = Percentile(frameMs, 0.50);
    state.counters["p90_ms"] = Percentile(frameMs, 0.90);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["over_budget"] = static_cast<double>(over);
    state.counters["dropped"] = dropped;
    state.counters["pulses"] = static_cast<double>(pulseDelayMs.size());
    state.counters["kicks"] = std::floor(MeasuredSeconds() / period);
    state.counters["sound_to_pulse_p50_ms"] = Percentile(pulseDelayMs, 0.50);
    state.counters["sound_to_pulse_p90_ms"] = Percentile(pulseDelayMs, 0.90);
    std::filesystem::remove_all(folder);
}
BENCHMARK(StudioWindowLoop)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
