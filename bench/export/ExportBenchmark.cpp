// Whole 30-second exports at 720x1280 through the shipped program, run as a user
// would: the heaviest built-in template over a six-photo slideshow, and over one
// photo in each built-in theme. Real photographs and a real song come from
// Debian packages the bootstrap installs (mate-backgrounds, singularity-music).
// Each case also times the encode floor: ffmpeg's command line encoding as many
// generated 720x1280 frames with the export's H.264 settings, AAC sound and the
// MP4 mux. Reported per case: times realtime, the ratio to the floor, the
// export's peak memory.
//
//   taskset -c 0,1 build/release/bench/export/bench_export

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

using namespace pulsereel;

/// The template with the most particles and effects of the built-in set.
constexpr int kHeaviestTemplate = 18;
constexpr int kFirstTransition = 1;
constexpr int kSlideshow = 0;  // the case without a theme
constexpr int kFirstTheme = 51, kLastTheme = 58;  // the photos go to the themes in turn from the first on
constexpr double kSongSeconds = 30;

const char* const kPhotoFolder = "/usr/share/backgrounds/mate/nature";
const char* const kPhotos[] = {"Aqua.jpg", "Garden.jpg", "LadyBird.jpg", "Storm.jpg", "TwoWings.jpg", "YellowFlower.jpg"};
const char* const kSong = "/usr/share/games/singularity/music/Enemy Unknown.ogg";
constexpr double kSongStart = 20;  // past the quiet opening

struct ChildRun {
    double wallSeconds = 0;
    double peakMegabytes = 0;
};

/// Runs the command, waits, and takes its wall time and peak resident size.
ChildRun Run(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        freopen("/dev/null", "w", stdout);  // the printed path is not a figure
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(command[0] + " failed");
    ChildRun run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

/// The inputs every case shares, made once.
struct Inputs {
    test::TempDir folder;
    std::vector<std::string> photos;
    std::string song;
    std::string missing;  // what is not installed, if anything

    Inputs() {
        for (const char* name : kPhotos) photos.push_back(std::string(kPhotoFolder) + "/" + name);
        for (const std::string& path : photos)
            if (!std::filesystem::exists(path)) missing = path + " (install mate-backgrounds: scripts/bootstrap)";
        if (!std::filesystem::exists(kSong)) missing = std::string(kSong) + " (install singularity-music: scripts/bootstrap)";
        if (!missing.empty()) return;
        song = (folder / "song.m4a").string();
        Run({"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-ss", std::to_string(kSongStart), "-i", kSong,
             "-t", std::to_string(kSongSeconds), "-c:a", "aac", "-b:a", "160k", song});
        std::filesystem::create_directories(folder / "out");
    }
};

const Inputs& SharedInputs() {
    static const Inputs inputs;
    return inputs;
}

std::vector<std::string> MakeCommand(const Inputs& in, int theme) {
    std::vector<std::string> make{PULSEREEL_BINARY, "make"};
    if (theme == kSlideshow) {
        make.insert(make.end(), in.photos.begin(), in.photos.end());
        make.insert(make.end(), {"--transition", std::to_string(kFirstTransition)});
    } else {
        const std::string& photo = in.photos[static_cast<std::size_t>(theme - kFirstTheme) % in.photos.size()];
        make.insert(make.end(), {photo, "--theme", std::to_string(theme)});
    }
    make.insert(make.end(), {"--song", in.song, "--template", std::to_string(kHeaviestTemplate), "--quality", "720",
                             "--out", (in.folder / "out").string(), "--quiet"});
    return make;
}

/// ffmpeg at the export's settings: x264 ultrafast on one thread with the same
/// rate control and keyframes, AAC, MP4.
std::vector<std::string> FloorCommand(const Inputs& in) {
    const int frames = static_cast<int>(kSongSeconds * 30);
    return {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=720x1280:rate=30",
            "-i", in.song, "-frames:v", std::to_string(frames), "-pix_fmt", "yuv420p", "-c:v", "libx264",
            "-preset", "ultrafast", "-threads", "1", "-b:v", "5909760", "-maxrate", "5909760", "-bufsize", "2954880",
            "-g", "90", "-keyint_min", "90", "-x264-params", "scenecut=0:open-gop=0", "-color_range", "tv",
            "-colorspace", "bt709", "-c:a", "aac", "-b:a", "160k", "-shortest",
            (in.folder.path() / "floor.mp4").string()};
}

void ExportThirtySeconds(benchmark::State& state) {
    const Inputs& in = SharedInputs();
    if (!in.missing.empty()) {
        state.SkipWithError(("missing " + in.missing).c_str());
        return;
    }
    const int theme = static_cast<int>(state.range(0));
    state.SetLabel(theme == kSlideshow ? "six-photo slideshow" : "theme " + std::to_string(theme));
    const std::vector<std::string> make = MakeCommand(in, theme), floor = FloorCommand(in);
    for (auto _ : state) {
        const ChildRun exported = Run(make);
        const ChildRun encoded = Run(floor);
        state.SetIterationTime(exported.wallSeconds);
        state.counters["times_realtime"] = kSongSeconds / exported.wallSeconds;
        state.counters["floor_seconds"] = encoded.wallSeconds;
        state.counters["ratio_to_floor"] = exported.wallSeconds / encoded.wallSeconds;
        state.counters["peak_MB"] = exported.peakMegabytes;
    }
}

BENCHMARK(ExportThirtySeconds)
    ->Arg(kSlideshow)
    ->DenseRange(kFirstTheme, kLastTheme)  // a locked one through its rewarded offer, as make grants it
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
