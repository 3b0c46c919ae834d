// Export speed of the recorder: 30 s of 720x1280 frames at 30 fps with a
// stereo track, at the export settings, next to the ffmpeg command line
// encoding the same raw frames and samples with the same settings in the same
// run. Also sweeps the x264 preset and thread counts the defaults come from.
//
//   build/release/bench/bench_recorder                       (everything)
//   build/release/bench/bench_recorder --benchmark_filter=VsFfmpeg
//   taskset -c 0,1 build/release/bench/bench_recorder        (a 2-core machine)

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/recorder/AudioInput.h"
#include "engine/recorder/CameraInput.h"
#include "engine/recorder/Mp4Recorder.h"
#include "engine/recorder/RecordingClock.h"

extern "C" {
#include <libavutil/log.h>
}

// Measures how fast the recorder turns prepared frames and sound into an MP4, and how that
// compares with a separate ffmpeg process. One shared fixture makes the pictures and samples once,
// keeps them in memory for the recorder and writes them as raw files for ffmpeg. Both runners take
// the same tuning, time themselves and return seconds, throwing on failure, and the benchmarks sum
// those seconds into frames per second. The constants below feed both sides, so a change to size,
// rate or length reaches both.
extern char** environ;

namespace pulsereel {
namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kFps = 30;
constexpr int kSampleRate = 48000;
constexpr int kChannels = 2;
constexpr int kSeconds = 30;
constexpr int kFrames = kSeconds * kFps;
// Distinct frames, looped to make the 30 s: keeps the raw file at 330 MB.
constexpr int kDistinctFrames = 90;
// 900 / 90 = 10 passes. The assertion keeps this whole, so that ffmpeg's repeats of the file give
// the same frame count as the recorder's modulo.
constexpr int kLoops = kFrames / kDistinctFrames;
static_assert(kFrames % kDistinctFrames == 0);

// A picture like an export's: a drifting gradient, a photo-like textured
// band and a few hundred moving particles.
PixelBuffer MakeFrame(int n) {
    PixelBuffer frame(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = frame.Row(y);
        for (int x = 0; x < kWidth; ++x) {
            const bool band = y > 400 && y < 880;
            // The mask keeps the texture within 0 to 63, and n shifts it so the band changes from
            // frame to frame.
            const int texture = band ? ((x * 7 + y * 13 + ((x * y) >> 5) + n * 3) & 63) : 0;
            row[x * 4] = static_cast<std::uint8_t>((x / 3 + n * 2 + texture) & 255);
            row[x * 4 + 1] = static_cast<std::uint8_t>((y / 5 + texture * 2) & 255);
            row[x * 4 + 2] = static_cast<std::uint8_t>((128 + (x + y) / 8 - n) & 255);
            row[x * 4 + 3] = 255;
        }
    }
    for (int p = 0; p < 300; ++p) {
        // With n the particles turn and move outward: particle 0 starts 40 pixels right of the
        // centre in frame 0.
        const double angle = p * 2.399963 + n * 0.05;
        const int cx = static_cast<int>(kWidth / 2 + std::cos(angle) * (40 + p * 1.1 + n * 2));
        const int cy = static_cast<int>(kHeight / 2 + std::sin(angle) * (40 + p * 1.9 + n * 3));
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int x = cx + dx, y = cy + dy;
                // Late frames push particles past the edge: p = 299 at n = 89 has a horizontal
                // radius of about 547, while half the width is 360.
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                std::uint8_t* px = frame.Row(y) + x * 4;
                px[0] = px[1] = px[2] = 255;
            }
    }
    return frame;
}

std::vector<float> MakeSound() {
    std::vector<float> samples(static_cast<std::size_t>(kSeconds) * kSampleRate * kChannels);
    for (std::size_t i = 0; i < samples.size() / kChannels; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // A 220 Hz tone whose volume swings between 0.2 and 1 twice a second, so it stays within
        // 0.3 on the left and 0.24 on the right.
        const auto v = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 220 * t) *
                                          (0.6 + 0.4 * std::sin(2 * std::numbers::pi * 2 * t)));
        samples[i * 2] = v;
        samples[i * 2 + 1] = v * 0.8f;
    }
    return samples;
}

// Owns the temporary folder, which also receives the output files of both runners; the destructor
// removes everything together.
struct Fixture {
    std::filesystem::path folder;
    std::vector<PixelBuffer> frames;
    std::vector<float> sound;

    Fixture() {
        // mkdtemp replaces the six X characters in place, so the string must be writable and keep
        // that ending.
        std::string pattern = (std::filesystem::temp_directory_path() / "pulsereel-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        for (int n = 0; n < kDistinctFrames; ++n) frames.push_back(MakeFrame(n));
        sound = MakeSound();
        // Both streams are closed when the constructor returns, so the files are complete before
        // ffmpeg opens them.
        std::ofstream raw(folder / "frames.rgba", std::ios::binary);
        for (const PixelBuffer& frame : frames)
            raw.write(reinterpret_cast<const char*>(frame.rgba.data()), static_cast<std::streamsize>(frame.rgba.size()));
        std::ofstream pcm(folder / "sound.f32", std::ios::binary);
        pcm.write(reinterpret_cast<const char*>(sound.data()), static_cast<std::streamsize>(sound.size() * 4));
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
};

// The fixture is built on the first call. Both runners call this before they start their clocks,
// so their seconds leave that cost out.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// The defaults are the recorder's own, so an untouched Tuning measures what the recorder uses when
// nothing is set.
struct Tuning {
    std::string preset = kDefaultEncoderPreset;
    int encoderThreads = RecorderSettings{}.encoderThreads;
};

// Seconds from the first frame to the completion callback.
double RunRecorder(const Tuning& tuning) {
    Fixture& fixture = Shared();
    RecorderSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.frameRate = kFps;
    settings.audioSampleRate = kSampleRate;
    settings.audioChannels = kChannels;
    settings.outputPath = fixture.folder / "recorder.mp4";
    settings.encoderPreset = tuning.preset;
    settings.encoderThreads = tuning.encoderThreads;

    // Declared before the recorder, which is given a reference to it, and still drained after the
    // recorder is gone.
    MainThreadQueue mainThread;
    bool done = false;
    std::string error;
    std::int64_t engineFrame = 0;
    const auto start = std::chrono::steady_clock::now();
    // The clock reads engineFrame by reference, so time moves with the loop below and not with the
    // wall clock: frame 30 is second 1 however fast the encoding runs.
    auto clock = std::make_shared<RecordingClock>([&] { return ClockTime{engineFrame, kFps}; });
    auto recorder = std::make_unique<Mp4Recorder>(
        settings, mainThread, [&](const std::string&) { done = true; },
        [&](const std::string& message) { error = message; });
    auto camera = std::make_unique<CameraInput>(*recorder, clock);
    auto audio = std::make_unique<AudioInput>(*recorder, clock, false);
    // 48000 / 30 x 2 = 3200 floats per frame. The rate must divide evenly: the last frame, 899,
    // then ends exactly at the 2,880,000 samples of the sound.
    constexpr std::size_t kChunk = kSampleRate / kFps * kChannels;
    for (; engineFrame < kFrames; ++engineFrame) {
        camera->Commit(fixture.frames[engineFrame % kDistinctFrames]);
        audio->Commit(std::span<const float>(fixture.sound).subspan(engineFrame * kChunk, kChunk));
        mainThread.Drain();
    }
    // The inputs were built on a reference to the recorder, so they go first, before it is
    // finished and destroyed.
    audio.reset();
    camera.reset();
    recorder->Finish();
    recorder.reset();
    // Completion is seen only by draining the queue, so the wait keeps doing that. The short sleep
    // adds little to the measured time, and an error ends the wait too.
    while (!done && error.empty()) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        mainThread.Drain();
    }
    if (!error.empty()) throw std::runtime_error(error);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same raw frames and samples, the same encoder settings, one ffmpeg process.
double RunFfmpegCli(const Tuning& tuning) {
    Fixture& fixture = Shared();
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    const std::string rate = std::to_string(kFps);
    const std::string bitrate = std::to_string(kExportVideoBitrate);
    // Raw input has no header, so pixel format, size and rates are spelled out ahead of each -i.
    // -stream_loop counts the extra passes, hence 10 - 1 = 9. The buffer holds half a second at
    // the video bitrate. Equal -g and -keyint_min of 90 frames, with scene cuts off, put a
    // keyframe every 3 seconds.
    const std::vector<std::string> args = {
        "ffmpeg", "-nostdin", "-v", "error", "-y",
        "-f", "rawvideo", "-pix_fmt", "rgba", "-s", size, "-r", rate,
        "-stream_loop", std::to_string(kLoops - 1), "-i", (fixture.folder / "frames.rgba").string(),
        "-f", "f32le", "-ar", std::to_string(kSampleRate), "-ac", std::to_string(kChannels),
        "-i", (fixture.folder / "sound.f32").string(),
        "-vf", "scale=flags=bilinear:out_color_matrix=bt709:out_range=tv,format=yuv420p",
        "-c:v", "libx264", "-preset", tuning.preset, "-threads", std::to_string(tuning.encoderThreads),
        "-b:v", bitrate, "-maxrate", bitrate, "-bufsize", std::to_string(kExportVideoBitrate / 2),
        "-g", std::to_string(kFps * 3), "-keyint_min", std::to_string(kFps * 3),
        "-x264-params", "scenecut=0:open-gop=0",
        "-color_range", "tv", "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709",
        "-c:a", "aac", "-b:a", std::to_string(64000 * kChannels),
        "-movflags", "+faststart", (fixture.folder / "cli.mp4").string()};
    // These pointers borrow from args, which must stay alive and unchanged until the spawn; the
    // list must end in a null pointer.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawnp returns an error number instead of -1, so anything but 0 is a failure.
    if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start ffmpeg");
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("ffmpeg failed");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both levels hold for this process only; the ffmpeg child gets its own through -v error.
void Quiet() {
    av_log_set_level(AV_LOG_ERROR);
    Log::SetMinimumLevel(LogLevel::Warning);
}

void BM_RecorderVsFfmpegCli(benchmark::State& state) {
    Quiet();
    const Tuning tuning;
    double recorderSeconds = 0;
    double cliSeconds = 0;
    for (auto _ : state) {
        // Alternated so that neither gets the warmer caches.
        cliSeconds += RunFfmpegCli(tuning);
        recorderSeconds += RunRecorder(tuning);
    }
    const double runs = static_cast<double>(state.iterations());
    // With 3 iterations that sum to 27 seconds, this is 900 x 3 / 27 = 100 frames per second, or
    // 3.3 times realtime. A ratio above 1 means the recorder was the faster.
    const double recorderFps = kFrames * runs / recorderSeconds;
    const double cliFps = kFrames * runs / cliSeconds;
    state.counters["recorder_fps"] = recorderFps;
    state.counters["ffmpeg_cli_fps"] = cliFps;
    state.counters["ratio"] = recorderFps / cliFps;
    state.counters["recorder_x_realtime"] = recorderFps / kFps;
}
BENCHMARK(BM_RecorderVsFfmpegCli)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

// Arguments: preset (0 ultrafast, 1 superfast, 2 veryfast), x264 threads.
void BM_RecorderTuning(benchmark::State& state) {
    Quiet();
    static const char* const kPresets[] = {"ultrafast", "superfast", "veryfast"};
    // The first argument indexes kPresets directly, so the registered values must stay within 0 to
    // 2.
    const Tuning tuning{kPresets[state.range(0)], static_cast<int>(state.range(1))};
    double seconds = 0;
    for (auto _ : state) seconds += RunRecorder(tuning);
    state.counters["fps"] = kFrames * static_cast<double>(state.iterations()) / seconds;
    state.SetLabel(tuning.preset + " x264=" + std::to_string(tuning.encoderThreads));
}
// Each preset runs with each thread count, nine cases of one recording each.
BENCHMARK(BM_RecorderTuning)
    ->ArgsProduct({{0, 1, 2}, {1, 2, 4}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace pulsereel
