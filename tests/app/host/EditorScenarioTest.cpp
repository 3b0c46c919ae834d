// The whole trip a phone user makes, headless with the desktop host and only by
// host messages and taps where the screens show their controls: launch, splash,
// the host's ad ids and go-ahead, the editor with a composition playing to the
// song, the song's end (the preview freezes, replay shows), replay, export at
// 360 through the quality sheet, the recording, the player hand-over, and back
// in the editor with the same persistent objects, once each, and the slider
// columns where the window's shape puts them. Twice in a row, on a fresh store.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/host/DesktopHost.h"
#include "app/make/ModuleSession.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/store/StoreRuntime.h"
#include "module/ads/ADManager.h"
#include "module/catalogue/CategoryManagement.h"
#include "module/editor/AudioHelperMain.h"
#include "module/editor/LayerManagement.h"
#include "module/editor/Projector.h"
#include "module/editor/SettingController.h"
#include "module/effects/AudioSpectrum.h"
#include "module/export/CaptureController.h"
#include "module/export/ExportController.h"
#include "module/shell/DoNotDestroyee.h"
#include "module/shell/ScreenList.h"
#include "module/shell/SetResolution.h"
#include "module/shell/Toasts.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/KickSong.h"
#include "tests/support/Mp4Inspector.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToneFile.h"

namespace pulsereel {
namespace {

using test::ScreenProbe;

constexpr double kSongSeconds = 2.0;
// A window of another shape than the 720 x 1280 layout: its slider columns stand at
// x = -/+ (W / s / 4 + 121.25), s = 0.7 H / 1280 + 0.3 W / 720.
constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 800;
constexpr float kColumnX = 309.49f;

class EditorScenarioTest : public test::EngineTest {
protected:
    void SetUp() override {
        // A first launch: the layout measures the window and stores what it found.
        Application::SetPersistentDataPath(folder / "data");
        engine.Service<StoreRuntime>().Use(std::make_shared<MemoryStore>());
        Screen::SetResolution(kWindowWidth, kWindowHeight, false);
        std::filesystem::create_directories(folder / "videos");
        DesktopHostSettings settings;
        settings.outputFolder = folder / "videos";
        settings.notices = nullptr;
        host = std::make_shared<DesktopHost>(engine.hostMessages(), settings);
    }

    /// Frames with the host's turn after each, until `done` or `seconds` of engine time.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 30); ++frame) {
            if (done()) return true;
            engine.RunFrame();
            host->OnFrame(std::nullopt);
        }
        return done();
    }
    void Run(double seconds) {
        RunUntil([] { return false; }, seconds);
    }
    AudioSource& Song() { return *AudioHelperMain::instance->audioSourceAndroid; }
    /// The beat column (slider, reset, favourite) on the left, the speed column (slider,
    /// reset, layer button) on the right, the layer button level with the favourite.
    static void ExpectSliderColumns() {
        const Handle<SetResolution> layout = FindObjectOfType<SetResolution>();
        ASSERT_TRUE(layout);
        const auto x = [](const Handle<GameObject>& control) { return control->transform().localPosition.x; };
        for (const Handle<GameObject>* left : {&layout->BeatsSlide, &layout->RefreshBeatSlider, &layout->FavParticle})
            EXPECT_NEAR(x(*left), -kColumnX, 0.01f) << (*left)->name;
        for (const Handle<GameObject>* right : {&layout->ParticleSimulationSlider, &layout->RefreshParticleSimulation, &layout->ChangeLayer})
            EXPECT_NEAR(x(*right), kColumnX, 0.01f) << (*right)->name;
        EXPECT_EQ(layout->ChangeLayer->transform().localPosition.y, layout->FavParticle->transform().localPosition.y);
        EXPECT_EQ(Screen::Width(), kWindowWidth) << "the editor keeps the first launch's size after an export at 360";
    }
    const PixelBuffer& Preview() { return Projector::instance->rednTexture->pixels(); }
    static double MeanLuma(const PixelBuffer& p) {
        double sum = 0;
        for (std::size_t i = 0; i < p.rgba.size(); i += 4) sum += 0.2126 * p.rgba[i] + 0.7152 * p.rgba[i + 1] + 0.0722 * p.rgba[i + 2];
        return sum / (255.0 * static_cast<double>(p.rgba.size() / 4));
    }
    static double Difference(const PixelBuffer& a, const PixelBuffer& b) {
        double sum = 0;
        for (std::size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i]));
        return sum / (255.0 * static_cast<double>(a.rgba.size()));
    }
    std::string WriteInputs() {
        test::KickPattern kicks;
        kicks.seconds = kSongSeconds;
        kicks.sampleRate = test::kWav.sampleRate;
        const auto song = test::MakeKickSong(kicks);
        test::WriteSongFile(folder / "kicks.wav", test::kWav, song->data(), song->channels());
        const auto photo = test::EncodeJpeg(test::QuadrantPicture(600, 800, {0xE04060, 0x40A0E0, 0xF0C040, 0x60C080}));
        folder.Write("photo.jpg", std::string_view(reinterpret_cast<const char*>(photo.data()), photo.size()));
        return nlohmann::json{{"themeid", 18},
                              {"sound", (folder / "kicks.wav").string()},
                              {"image", (folder / "photo.jpg").string()},
                              {"songname", "Kicks"},
                              {"selectedThemeId", "-1"}}
            .dump();
    }

    /// One trip from the editor's start message to the editor again after the export.
    void MakeOneVideo(const std::string& userData, int round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Run(0.2);  // the host's answer comes once the editor is up
        engine.hostMessages().Send("CategoryManagement", "OnLoadUserData", userData);
        ASSERT_TRUE(RunUntil([&] { return SettingController::instance->selectedParticleTemplate &&
                                          SettingController::instance->selectedPrefabTheme && Song().isPlaying(); },
                             5.0))
            << "the user's template, theme and song";
        Run(0.5);
        EXPECT_GT(MeanLuma(Preview()), 0.05) << "a composition is shown";
        const PixelBuffer before = Preview();
        Run(0.2);
        const double moving = Difference(before, Preview());
        EXPECT_GT(moving, 0.002) << "the preview moves while the song plays";
        EXPECT_EQ(SettingController::instance->previewText->text, "  Kicks");

        ASSERT_TRUE(RunUntil([&] { return !Song().isPlaying(); }, kSongSeconds + 1));
        Run(0.2);
        const double frozenAt = Time::GameTime();
        const PixelBuffer frozen = Preview();
        Run(0.3);
        EXPECT_DOUBLE_EQ(Time::GameTime(), frozenAt) << "the preview freezes when the song ends";
        // Only the resting jitter of vibration effects, which follows no clock, is left.
        EXPECT_LT(Difference(frozen, Preview()), moving / 5);
        EXPECT_TRUE(ScreenProbe::OnScreen("EditorCanvas/PreviewPanel/Preview/ReplayPreview")) << "replay shows";

        ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/PreviewPanel/BottomBar/ReplayButton"));
        Run(0.3);
        EXPECT_TRUE(Song().isPlaying()) << "replay";
        EXPECT_GT(Time::GameTime(), frozenAt);

        ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/PreviewPanel/BottomBar/ExportButton"));
        Run(0.4);
        ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/VideoQuality/Res360"));
        ASSERT_TRUE(RunUntil([&] { return engine.scenes().ActiveScene().name() == kExportScene; }, 1.0));
        const auto handedOver = [&] { return host->handOver().has_value() && engine.scenes().ActiveScene().name() == kPreviewScreen; };
        ASSERT_TRUE(RunUntil(handedOver, kSongSeconds + 20)) << "recorded, handed to the player, back in the editor";
        const test::FileFacts video = test::Inspect(host->handOver()->path);
        EXPECT_EQ(video.video.width, 360);
        EXPECT_EQ(video.video.height, 640);
        EXPECT_NEAR(video.duration, kSongSeconds, 0.1);
        Run(0.3);
    }

    test::TempDir folder;
    std::shared_ptr<DesktopHost> host;
};

TEST_F(EditorScenarioTest, LaunchEditReplayExportAndBackTwiceWithOneOfEachPersistentObject) {
    const ModuleSession session(engine, host);
    ASSERT_EQ(engine.scenes().ActiveScene().name(), kPreviewScreen);
    EXPECT_EQ(ADManager::Instance->googleHanlder->adUnitIdInterstitial, DesktopHostSettings{}.interstitialUnit);
    ExportController* state = ExportController::instance;
    ADManager* ads = ADManager::Instance;
    LayerManagement* layers = LayerManagement::instance;

    Run(0.1);  // the layout places the columns on the editor's first frame
    ExpectSliderColumns();
    const std::string userData = WriteInputs();
    for (int round = 1; round <= 2; ++round) {
        MakeOneVideo(userData, round);
        if (HasFatalFailure()) return;
        EXPECT_EQ(ExportController::instance, state);
        EXPECT_EQ(ADManager::Instance, ads);
        EXPECT_EQ(LayerManagement::instance, layers);
        EXPECT_EQ(FindObjectsOfType<ExportController>(true).size(), 1u);
        EXPECT_EQ(FindObjectsOfType<ADManager>(true).size(), 1u);
        EXPECT_EQ(FindObjectsOfType<DoNotDestroyee>(true).size(), 1u);
        EXPECT_EQ(FindObjectsOfType<ShowToast>(true).size(), 1u);
        EXPECT_EQ(FindObjectsOfType<LayerManagement>(true).size(), 1u);
        // The editor's own objects once, and nothing left of the export screen (its sampler would be a second one).
        EXPECT_EQ(FindObjectsOfType<SettingController>(true).size(), 1u);
        EXPECT_EQ(FindObjectsOfType<CategoryManagement>(true).size(), 1u);
        EXPECT_EQ(FindObjectsOfType<AudioSpectrum>(true).size(), 1u);
        EXPECT_TRUE(FindObjectsOfType<CaptureController>(true).empty());
        ExpectSliderColumns();
    }
}

}  // namespace
}  // namespace pulsereel
