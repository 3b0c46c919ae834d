// A downloaded template the way a user meets it, headless with the desktop host
// and a store served on the loopback address, only by taps where the screen
// shows its controls: the catalogue's category joins the strip, a tap downloads
// (with progress), verifies, decrypts and shows the template, which exports;
// marked as a favourite it is listed again after a restart and opens from the
// decrypted cache without asking the server for anything.

#include <gtest/gtest.h>

#include "app/host/DesktopHost.h"
#include "app/host/store/StoreBuilder.h"
#include "app/make/ModuleSession.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreRuntime.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "module/catalogue/CategoryManagement.h"
#include "module/catalogue/LoadJsonData.h"
#include "module/catalogue/ParticleDataCollector.h"
#include "module/editor/SettingController.h"
#include "module/export/ExportController.h"
#include "module/shell/PlayerPrefsHelper.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/Toasts.h"
#include "tests/support/EditorStage.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/SampleBundle.h"
#include "tests/support/KickSong.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/Mp4Inspector.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToneFile.h"

namespace pulsereel {
namespace {

using test::ScreenProbe;

constexpr const char* kStrip = "EditorCanvas/EditPanel/TemplateStrip/";

std::string PathOf(const GameObject& object) {
    std::string path = object.name;
    for (const Transform* up = object.transform().parent(); up != nullptr; up = up->parent())
        path = up->gameObject().name + "/" + path;
    return path;
}

class DownloadedTemplateScenarioTest : public test::EngineTest {
protected:
    void SetUp() override {
        store::StoreKeys keys;
        ASSERT_EQ(store::LoadOrMakeKeys(folder / "keys", keys), "");
        std::string error;
        ASSERT_TRUE(test::WriteSampleTemplateBundle(folder / "sparkle.bundle", error)) << error;
        const auto thumbnail = test::EncodePng(test::QuadrantPicture(64, 64, {0xE04060, 0x40A0E0, 0xF0C040, 0x60C080}));
        const auto picture = folder.Write("thumb.png", std::string_view(reinterpret_cast<const char*>(thumbnail.data()), thumbnail.size()));
        store::BuildStoreTree({{"Sparkle", picture,
                                {{{"101", "Stars", "Downloaded", "bundles/101.sealed", "thumbs/101.png", true},
                                  folder / "sparkle.bundle", picture}}}},
                              keys, folder / "tree");
        server = std::make_unique<test::LoopbackHttpServer>(folder / "tree");
        storeSettings.address = server->address();
        storeSettings.publicKey = store::KeyToHex(keys.publicKey);
        storeSettings.contentKeyFile = folder / "keys" / "content.key";
        storeSettings.dataFolder = folder / "data";
    }

    /// The settings file in the user's data folder, opened as a new run opens it.
    void OpenSettings() {
        engine.Service<StoreRuntime>().Use(std::make_shared<SqliteStore>(folder / SqliteStore::kFileName));
    }
    std::shared_ptr<DesktopHost> MakeHost() {
        DesktopHostSettings settings;
        settings.outputFolder = folder.path();
        settings.notices = nullptr;
        settings.store = storeSettings;
        return std::make_shared<DesktopHost>(engine.hostMessages(), settings);
    }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        return test::RunFramesUntil(engine, [&] {
            host->OnFrame(std::nullopt);
            return done();
        }, seconds);
    }
    void Run(double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 30); ++frame) {
            engine.RunFrame();
            host->OnFrame(std::nullopt);
        }
    }
    /// A run of the program up to its editor (straight from the host's go-ahead, as
    /// the launch leaves it): a new host over the same data folder, the settings file
    /// opened again.
    void StartRun(test::EditorStage& stage) {
        if (host) HostBridge::Detach();
        host.reset();
        host = MakeHost();
        HostBridge::Attach(host);
        host->CallStatic(host::kPluginClass, host::kLaunchApp, {});
        OpenSettings();
        stage.Open();
    }
    /// The editor after the host's start message (built-in template 18, a photo, and
    /// `song` when given), with the catalogue filed.
    void OpenEditor(const std::string& song = "") {
        Run(0.4);  // the host answers once the editor's lists are filled
        const auto photo = test::EncodeJpeg(test::QuadrantPicture(120, 160, {0xE04060, 0x40A0E0, 0xF0C040, 0x60C080}));
        const auto photoFile = folder.Write("photo.jpg", std::string_view(reinterpret_cast<const char*>(photo.data()), photo.size()));
        engine.hostMessages().Send("CategoryManagement", "OnLoadUserData",
                                   R"({"themeid": 18, "sound": ")" + song + R"(", "image": ")" + photoFile.string() +
                                       R"(", "selectedThemeId": "1"})");
        ASSERT_TRUE(RunUntil([] { return LoadJsonData::instance != nullptr && !LoadJsonData::instance->lstOfUiD.empty(); }, 5));
        ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/PreviewPanel/BottomBar/EditButton"));
        Run(0.6);
    }
    /// Opens the catalogue's category and taps its template, which downloads and shows.
    void DownloadAndShow() {
        ASSERT_EQ(CategoryManagement::instance->catRegisterd.back().catName, "Sparkle");
        // The catalogue's category comes after the built-in ones: swipe the strip to its end first.
        const Handle<GameObject> scroll = GameObject::Find(std::string(kStrip) + "Categories/Scroll");
        ASSERT_TRUE(scroll);
        scroll->GetComponent<ScrollRect>()->SetNormalizedPosition({1, 0.5f});
        ASSERT_TRUE(ScreenProbe::Tap(std::string(kStrip) + "Categories/Scroll/Content/Sparkle"));
        Run(0.4);
        const Handle<GameObject> button = LoadJsonData::instance->listofobject.at(0);
        EXPECT_EQ(button->GetComponent<ParticleDataCollector>()->ParticleName->text, "Stars");
        ASSERT_TRUE(ScreenProbe::Tap(PathOf(*button) + "/Select"));
        ASSERT_TRUE(RunUntil([&] { return ShowsTheDownloadedTemplate(); }, 10));
    }
    bool ShowsTheDownloadedTemplate() const {
        const ExportController& state = *ExportController::instance;
        const Handle<GameObject>& shown = SettingController::instance->selectedParticleTemplate;
        return state.particleToUnlock == 101 && state.shouldLoadPartileFromBundle && state.particleBundle != nullptr && shown &&
               shown->name.rfind("Downloaded", 0) == 0;
    }

    void TearDown() override { HostBridge::Detach(); }

    test::TempDir folder;
    std::unique_ptr<test::LoopbackHttpServer> server;
    store::StoreSettings storeSettings;
    std::shared_ptr<DesktopHost> host;
};

TEST_F(DownloadedTemplateScenarioTest, DownloadShowMarkAndReopenFromTheCacheAfterARestart) {
    test::EditorStage stage(engine, folder.path());
    StartRun(stage);
    OpenEditor();
    DownloadAndShow();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(std::filesystem::exists(host->templateStore()->DecryptedFile("101")));
    EXPECT_TRUE(log.Contains("Downloading Stars 100%"));
    ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/EditPanel/FavouriteButton"));
    EXPECT_TRUE(PlayerPrefsHelper::instance->IsFav(101, true));
    Run(0.2);

    // A restart: a new host over the same data folder, the editor opened again.
    StartRun(stage);
    OpenEditor();
    Run(1.2);  // the favourites are listed one second after the editor starts
    const int requests = server->requests();
    ASSERT_TRUE(ScreenProbe::Tap(std::string(kStrip) + "Categories/Scroll/Content/Favourites"));
    Run(0.4);
    const auto& favourites = CategoryManagement::instance->favoriteTemplates;
    ASSERT_EQ(favourites.size(), 1u);
    ASSERT_TRUE(favourites[0].ParticleButton);
    ASSERT_TRUE(ScreenProbe::Tap(PathOf(*favourites[0].ParticleButton) + "/Select"));
    ASSERT_TRUE(RunUntil([&] { return ShowsTheDownloadedTemplate(); }, 5));
    EXPECT_EQ(server->requests(), requests);
}

TEST_F(DownloadedTemplateScenarioTest, ADownloadedTemplateExports) {
    OpenSettings();
    host = MakeHost();
    const ModuleSession session(engine, host);
    test::KickPattern kicks;
    kicks.seconds = 1.5;
    kicks.sampleRate = test::kWav.sampleRate;
    const auto song = test::MakeKickSong(kicks);
    test::WriteSongFile(folder / "kicks.wav", test::kWav, song->data(), song->channels());
    OpenEditor((folder / "kicks.wav").string());
    DownloadAndShow();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/EditPanel/TopBar/ExportButton"));
    Run(0.4);
    ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/VideoQuality/Res360"));
    ASSERT_TRUE(RunUntil([&] { return host->handOver().has_value(); }, 30));
    const test::FileFacts video = test::Inspect(host->handOver()->path);
    EXPECT_EQ(video.video.width, 360);
    EXPECT_NEAR(video.duration, kicks.seconds, 0.1);
}

}  // namespace
}  // namespace pulsereel
