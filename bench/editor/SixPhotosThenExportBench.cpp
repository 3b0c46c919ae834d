// The whole editor screen over the real content, as the studio runs it (the
// wall clock): six 12-megapixel phone photos arrive from the host into the
// default transition with template 18 playing, then the user exports at 720.
// Reports the longest editor frame while the photos load (they are read and
// decoded on the media workers, so a frame costs what drawing the preview
// costs), how long until every photo is in the transition shown, and the
// process's peak memory after the export.
//
//   taskset -c 2,3 build/release/bench/editor/bench_editor --benchmark_filter=SixPhotosThenExport

#include <benchmark/benchmark.h>


#include <algorithm>
#include <chrono>

#include "bench/editor/PhonePhotos.h"
#include "bench/editor/PacedFrame.h"
#include "bench/support/PeakMemory.h"
#include "engine/core/Engine.h"
#include "engine/data/ObjectFile.h"
#include "module/editor/ImageLoader.h"
#include "module/export/ExportController.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/ScreenList.h"
#include "tests/support/EditorStage.h"
#include "tests/support/KickSong.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToneFile.h"

namespace pulsereel {
namespace {

constexpr double kSongSeconds = 3.0;

std::string WriteSong(const test::TempDir& folder) {
    test::KickPattern pattern;
    pattern.seconds = kSongSeconds;
    pattern.sampleRate = test::kWav.sampleRate;
    const auto song = test::MakeKickSong(pattern);
    const auto path = folder / "kicks.wav";
    test::WriteSongFile(path, test::kWav, song->data(), song->channels());
    return path.string();
}

double TimedFrame(Engine& engine) { return bench::PacedFrame(engine, 30); }

void SixPhotosThenExport(benchmark::State& state) {
    const std::string photos = bench::SixPhonePhotoPaths();
    test::TempDir folder;
    double longestLoading = 0, longestAfter = 0, loadSeconds = 0;
    int loadingFrames = 0;
    bool exported = false;
    for (auto _ : state) {
        Engine engine(EngineSettings{.clockMode = ClockMode::Realtime});
        auto host = std::make_shared<test::RecordingHost>();
        host->Answer(std::string(host::kInstance), HostObject{std::string(host::kPluginClass), 7});
        host->Answer(std::string(host::kGetRfailed), std::string("false"));
        host->Answer(std::string(host::kGetDirectoryDCIM), folder.path().string());
        host->Answer(std::string(host::kPlayerScreen), std::string());
        test::EditorStage stage(engine, folder / "data");
        engine.scenes().SetBuilder(std::string(kExportScene), SceneFileBuilder(std::string(kExportScene)));
        HostBridge::Attach(host);
        stage.Open();
        // The host's start for a several-photo pick (the default template and transition),
        // then the user's song.
        const auto sent = std::chrono::steady_clock::now();
        engine.hostMessages().Send("CategoryManagement", "LoadDefaultMultipleImageData", photos);
        engine.hostMessages().Send("CategoryManagement", "LoadSound", WriteSong(folder));
        Handle<ImageLoader> loader = ImageLoader::instance;
        do {
            const double ms = TimedFrame(engine);
            longestLoading = std::max(longestLoading, ms);
            ++loadingFrames;
        } while (loadingFrames < 300 && (loader->pathSprites.size() < 6 || loader->IsCoroutineRunning("FillShownTransition")));
        loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        if (loader->pathSprites.size() != 6) state.SkipWithError("not every photo loaded");
        // The same composition once every photo is in: what a frame costs anyway.
        for (int frame = 0; frame < 30; ++frame) longestAfter = std::max(longestAfter, TimedFrame(engine));

        test::ScreenProbe::Tap("EditorCanvas/PreviewPanel/BottomBar/ExportButton");
        for (int frame = 0; frame < 12; ++frame) TimedFrame(engine);
        test::ScreenProbe::Tap("EditorCanvas/VideoQuality/Res720");
        const std::string complete(host::kVideoComplete);
        for (int frame = 0; frame < 30 * 30 && host->CallsOf(complete).empty(); ++frame) TimedFrame(engine);
        exported = !host->CallsOf(complete).empty();
        HostBridge::Detach();
    }
    if (!exported) state.SkipWithError("the export did not complete");
    state.counters["longest_frame_loaded_ms"] = longestAfter;
    state.counters["longest_frame_loading_ms"] = longestLoading;
    state.counters["loading_frames"] = loadingFrames;
    state.counters["load_s"] = loadSeconds;
    state.counters["peak_rss_MB"] = bench::PeakResidentMegabytes();
}

BENCHMARK(SixPhotosThenExport)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pulsereel
