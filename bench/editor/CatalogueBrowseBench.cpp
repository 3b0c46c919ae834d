// A generated catalogue of 500 downloaded templates in 20 categories on the real
// editor screen's edit layer (no composition in the preview, the song playing so
// the editor's clock runs): every panel opened by the host's message, left open a
// second while its visible buttons decode their thumbnails on the media workers,
// then closed.
// Reports the longest frame that opened a panel, the longest frame of the whole
// browse, and the most decoded thumbnails (count and bytes) held at once.
//
//   taskset -c 2,3 build/release/bench/editor/bench_editor --benchmark_filter=CatalogueOf500

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "bench/editor/PacedFrame.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "module/catalogue/CategoryManagement.h"
#include "module/catalogue/ParticleDataCollector.h"
#include "module/catalogue/ParticleList.h"
#include "module/editor/AudioHelperMain.h"
#include "module/shell/HostProtocol.h"
#include "tests/support/EditorStage.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

constexpr int kCategories = 20;
constexpr int kPerCategory = 25;
constexpr int kThumbnailSide = 256;

/// 500 different thumbnails as a store would have downloaded them, written once.
std::vector<std::string> ThumbnailPaths() {
    static std::vector<std::string> paths;
    if (!paths.empty()) return paths;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pulsereel-bench-thumbnails";
    std::filesystem::create_directories(folder);
    for (int n = 0; n < kCategories * kPerCategory; ++n) {
        const std::filesystem::path path = folder / ("thumb" + std::to_string(n) + ".jpg");
        paths.push_back(path.string());
        if (std::filesystem::exists(path)) continue;
        const auto colour = static_cast<std::uint32_t>(n * 2654435761u) & 0xFFFFFF;
        const auto bytes = test::EncodeJpeg(test::QuadrantPicture(kThumbnailSide, kThumbnailSide, {colour, ~colour & 0xFFFFFF, 0x202020, colour ^ 0x808080}));
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return paths;
}

/// Adds the generated categories to the browser; every button is a downloaded template's.
void GenerateCatalogue(CategoryManagement& browser) {
    const std::vector<std::string> thumbnails = ThumbnailPaths();
    const ParticleList& model = *browser.catList.at(0)._myParticleList;
    const ParticlePrefab shown = model._particlePrefab.at(0);
    for (int c = 0; c < kCategories; ++c) {
        Handle<ParticleList> list = GameObject::Create("Generated" + std::to_string(c))->AddComponent<ParticleList>();
        list->_ParticleButton = model._ParticleButton;
        for (int i = 0; i < kPerCategory; ++i) {
            ParticlePrefab record = shown;
            record.UniqueID = 1000 + c * kPerCategory + i;
            record._Name = "Template " + std::to_string(record.UniqueID);
            record._Thumbnail = nullptr;
            record._UnlockDefault = true;
            list->_particlePrefab.push_back(record);
        }
        browser.catList.push_back({"Store" + std::to_string(c), nullptr, list});
        browser.BuildCategory(browser.catList.back());
        for (std::size_t i = 0; i < list->_ParticleButtonList.size(); ++i) {
            ParticleDataCollector& button = *list->_ParticleButtonList[i]->GetComponent<ParticleDataCollector>();
            button._IsBundle = true;
            button._ThumbnailPath = thumbnails[static_cast<std::size_t>(c * kPerCategory) + i];
        }
    }
}

struct Held {
    int count = 0;
    std::size_t bytes = 0;
};

Held ThumbnailsHeld() {
    Held held;
    for (const Handle<ParticleDataCollector>& button : FindObjectsOfType<ParticleDataCollector>(true)) {
        if (!button->IsThumbnailLoaded() || !button->Thumbnail || !button->Thumbnail->sprite) continue;
        ++held.count;
        const PixelBuffer& pixels = button->Thumbnail->sprite->texture->pixels();
        held.bytes += pixels.rgba.size();
    }
    return held;
}

double TimedFrame(Engine& engine) { return bench::PacedFrame(engine, 60); }

void CatalogueOf500(benchmark::State& state) {
    test::TempDir folder;
    double longestOpen = 0, longest = 0;
    Held peak;
    int loadedInOpenPanels = 0;
    for (auto _ : state) {
        Engine engine(EngineSettings{.clockMode = ClockMode::Realtime});
        auto host = std::make_shared<test::RecordingHost>();
        host->Answer(std::string(host::kInstance), HostObject{std::string(host::kPluginClass), 7});
        host->Answer(std::string(host::kGetRfailed), std::string("false"));
        test::EditorStage stage(engine, folder / "data");
        HostBridge::Attach(host);
        stage.Open();
        CategoryManagement& browser = *CategoryManagement::instance;
        GenerateCatalogue(browser);
        AudioHelperMain& songs = *AudioHelperMain::instance;
        songs.audioSourceAndroid->clip = songs.audioClip1;
        songs.audioSourceAndroid->loop = true;
        songs.audioSourceAndroid->Play();
        // The user's way in: the edit layer, where the template strip is.
        engine.hostMessages().Send("SettingController", "GoToEditScreen", "");
        for (int frame = 0; frame < 60; ++frame) TimedFrame(engine);

        for (int c = 0; c < kCategories; ++c) {
            engine.hostMessages().Send("CategoryManagement", std::string(host::catalogue::kOpenCategory), "Store" + std::to_string(c));
            longestOpen = std::max(longestOpen, TimedFrame(engine));
            for (int frame = 0; frame < 60; ++frame) {
                longest = std::max(longest, TimedFrame(engine));
                const Held held = ThumbnailsHeld();
                if (held.count > peak.count) peak = held;
            }
            loadedInOpenPanels += ThumbnailsHeld().count;
            browser.ClickOnBackFromItemList(browser.lstOfGeneratedContainer[browser.lstOfGeneratedContainer.size() - kCategories + c]);
            for (int frame = 0; frame < 40; ++frame) longest = std::max(longest, TimedFrame(engine));
        }
        HostBridge::Detach();
    }
    state.counters["longest_open_frame_ms"] = longestOpen;
    state.counters["longest_frame_ms"] = longest;
    state.counters["peak_thumbnails"] = peak.count;
    state.counters["peak_thumbnail_MB"] = static_cast<double>(peak.bytes) / (1024.0 * 1024.0);
    state.counters["loaded_per_open_panel"] = static_cast<double>(loadedInOpenPanels) / kCategories;
}

BENCHMARK(CatalogueOf500)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pulsereel
