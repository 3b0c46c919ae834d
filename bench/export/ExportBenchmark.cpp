// A 30-second export at 720x1280 with the heaviest built-in template over a
// six-photo slideshow of 12-megapixel photos, run through `pulsereel make` as a
// user would, and the encode floor: ffmpeg's command line encoding as many
// generated 720x1280 frames with the export's H.264 settings. Reported: wall
// seconds, times realtime, the ratio to the floor and the export's peak memory.
//
//   taskset -c 0,1 build/release/bench/export/bench_export

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using namespace pulsereel;

/// The template with the most particles and effects of the built-in set.
constexpr int kHeaviestTemplate = 18;
constexpr int kFirstTransition = 1;
constexpr double kSongSeconds = 30;
constexpr int kPhotoWidth = 4000;  // 12 megapixels, as a phone takes them
constexpr int kPhotoHeight = 3000;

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

/// Six different 12-megapixel JPEG photos, three portrait and three landscape.
std::vector<std::string> WritePhotos(const test::TempDir& folder) {
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i) {
        const bool portrait = i % 2 == 0;
        const int w = portrait ? kPhotoHeight : kPhotoWidth, h = portrait ? kPhotoWidth : kPhotoHeight;
        const auto shade = static_cast<std::uint32_t>(i) * 0x1f;
        const test::Quadrants colours{0xe04030 + shade, 0x3090e0, 0xf0d040 - shade, 0x203050 + shade};
        const std::vector<std::uint8_t> jpeg = test::EncodeJpeg(test::QuadrantPicture(w, h, colours));
        const auto path = folder / ("photo" + std::to_string(i) + ".jpg");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()),
                                                    static_cast<std::streamsize>(jpeg.size()));
        paths.push_back(path.string());
    }
    return paths;
}

/// A 30-second song: the built-in one is about that long; a fixed length keeps the figure comparable.
std::string WriteSong(const test::TempDir& folder) {
    const std::string path = (folder / "song.m4a").string();
    Run({"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i",
         std::string(PULSEREEL_SOURCE_DIR) + "/content/audio/DefaultSong.m4a", "-t", std::to_string(kSongSeconds),
         "-c:a", "aac", "-b:a", "160k", path});
    return path;
}

void ExportThirtySeconds(benchmark::State& state) {
    const test::TempDir folder;
    const std::vector<std::string> photos = WritePhotos(folder);
    const std::string song = WriteSong(folder);
    const std::string out = (folder / "out").string();
    std::filesystem::create_directories(out);
    std::vector<std::string> make{PULSEREEL_BINARY, "make"};
    make.insert(make.end(), photos.begin(), photos.end());
    for (const std::string& option : {std::string("--song"), song, std::string("--template"),
                                      std::to_string(kHeaviestTemplate), std::string("--transition"),
                                      std::to_string(kFirstTransition), std::string("--quality"), std::string("720"),
                                      std::string("--out"), out, std::string("--quiet")})
        make.push_back(option);
    const int frames = static_cast<int>(kSongSeconds * 30);
    const std::vector<std::string> floor{
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=720x1280:rate=30",
        "-frames:v", std::to_string(frames), "-pix_fmt", "yuv420p", "-c:v", "libx264", "-preset", "ultrafast",
        "-threads", "1", "-b:v", "5909760", "-maxrate", "5909760", "-bufsize", "2954880", "-g", "90",
        "-keyint_min", "90", "-x264-params", "scenecut=0:open-gop=0", std::string(folder.path() / "floor.mp4")};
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

BENCHMARK(ExportThirtySeconds)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
