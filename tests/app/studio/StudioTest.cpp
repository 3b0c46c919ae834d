// The studio as a user drives it, on an X display of the test's own: from the
// host's home screen a photo from the gallery, a song from the song picker and a
// typed text, all by clicks and keys; the editor on them; the export at 360; the
// player on the finished file; back to the editor; closing the window. Each step's
// window is kept as a screenshot when PULSEREEL_SCREENSHOTS names a folder.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/studio/Studio.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/PngFile.h"
#include "module/editor/AudioHelperMain.h"
#include "module/editor/SettingController.h"
#include "module/export/ExportController.h"
#include "module/shell/ScreenList.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/KickSong.h"
#include "tests/support/Mp4Inspector.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToneFile.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/WindowClicks.h"

namespace pulsereel::test {
namespace {

constexpr double kStudioSongSeconds = 2.0;

class StudioTest : public EngineTest {
protected:
    void SetUp() override {
        if (!display.ready()) GTEST_SKIP() << display.error();
        const auto photo = EncodeJpeg(QuadrantPicture(600, 800, {0xE04060, 0x40A0E0, 0xF0C040, 0x60C080}));
        folder.Write("pictures/photo.jpg", std::string_view(reinterpret_cast<const char*>(photo.data()), photo.size()));
        KickPattern kicks;
        kicks.seconds = kStudioSongSeconds;
        kicks.sampleRate = kWav.sampleRate;
        const auto song = MakeKickSong(kicks);
        std::filesystem::create_directories(folder / "music");
        std::filesystem::create_directories(folder / "videos");
        WriteSongFile(folder / "music" / "kicks.wav", kWav, song->data(), song->channels());
        StudioOptions options;
        options.picturesFolder = folder / "pictures";
        options.musicFolder = folder / "music";
        studio = std::make_unique<Studio>(engine, options, folder / "videos", StudioWindowSettings{360, 640, false, false});
    }

    /// Turns of the loop until `done`, a millisecond apart so file workers finish; false after `turns`.
    bool StepUntil(const std::function<bool()>& done, int turns) {
        for (int turn = 0; turn < turns; ++turn) {
            if (done()) return true;
            if (!studio->Step()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void Steps(int turns) {
        StepUntil([] { return false; }, turns);
    }
    bool OnHostScreen(std::string_view title) const {
        const HostScreen* top = studio->screens().top();
        return top != nullptr && top->title() == title;
    }
    void PressAt(int x, int y) {
        for (SDL_Event& event : test::LeftClickAt(x, y)) SDL_PushEvent(&event);
        Steps(2);
    }
    /// A click where the window shows the host screen's button or tile of that name.
    void ClickHost(const std::string& name) {
        const auto pixel = studio->screens().canvas().PixelOf(name);
        ASSERT_TRUE(pixel) << name << " is not on the host's screen";
        const auto [x, y] = studio->window().WindowPointOf(static_cast<int>(pixel->x), static_cast<int>(pixel->y));
        PressAt(x, y);
    }
    /// A click where the window shows the module's control at `path`.
    void ClickModule(const std::string& path) {
        const PixelRect rect = ScreenProbe::ScreenRectOf(path);
        ASSERT_FALSE(rect.empty()) << path;
        const auto [x, y] = studio->window().WindowPointOf((rect.x0 + rect.x1) / 2, (rect.y0 + rect.y1) / 2);
        PressAt(x, y);
    }
    void Type(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        SDL_PushEvent(&event);
        Steps(2);
    }
    PixelBuffer Shot(const std::string& name) {
        PixelBuffer picture = studio->window().Capture();
        if (const char* shots = std::getenv("PULSEREEL_SCREENSHOTS"); shots != nullptr && *shots != '\0')
            SavePng(picture, std::string(shots) + "/studio_" + name + ".png");
        return picture;
    }
    /// Mean green level, 0..1, of the rows [y0, y1) of a picture.
    static double MeanGreen(const PixelBuffer& p, int y0, int y1) {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < p.width; ++x) sum += p.Row(y)[x * 4 + 1];
        return sum / (255.0 * p.width * (y1 - y0));
    }

    VirtualDisplay display;
    TempDir folder;
    std::unique_ptr<Studio> studio;
};

TEST_F(StudioTest, AWholeVideoByClicksAndKeysFromTheHomeScreenToThePlayer) {
    ASSERT_TRUE(StepUntil([&] { return OnHostScreen("Home"); }, 600)) << "the module's launch asks for the host's home";
    Shot("home");

    ClickHost("One photo");
    ASSERT_TRUE(OnHostScreen("Choose a photo"));
    Steps(40);  // the thumbnail is decoded off the window's thread
    Shot("gallery");
    ClickHost("photo.jpg");
    ASSERT_TRUE(OnHostScreen("Home"));

    ClickHost("Choose a song");
    ASSERT_TRUE(StepUntil([&] { return studio->screens().canvas().Shows("0:02"); }, 200)) << "the song's length";
    Shot("songs");
    ClickHost("kicks.wav");

    ClickHost("Type a text");
    ASSERT_TRUE(OnHostScreen("Your text"));
    Type("Happy ");
    Type("día ☀");
    Shot("text");
    ClickHost("Done");
    ASSERT_TRUE(studio->screens().canvas().Shows("Happy día ☀"));
    Shot("home_chosen");

    ClickHost("Make the video");
    ExportController*& state = ExportController::instance;
    ASSERT_TRUE(StepUntil([&] { return !studio->screens().covering() && state != nullptr && !state->_myTextData.data.empty() &&
                                       AudioHelperMain::instance->audioSourceAndroid->isPlaying(); },
                          200));
    Steps(20);
    EXPECT_EQ(state->audioPath, (folder / "music" / "kicks.wav").string());
    EXPECT_EQ(state->_myTextData.data, std::vector<std::string>{"Happy día ☀"});
    ASSERT_TRUE(SettingController::instance->selectedPrefabTheme) << "one photo: a theme frames it";
    Shot("editor");

    if (!ScreenProbe::OnScreen("EditorCanvas/PreviewPanel")) {
        SDL_Event back{};
        back.type = SDL_KEYDOWN;
        back.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&back);
        Steps(20);
    }
    ClickModule("EditorCanvas/PreviewPanel/BottomBar/ExportButton");
    Steps(12);
    ClickModule("EditorCanvas/VideoQuality/Res360");
    ASSERT_TRUE(StepUntil([&] { return engine.scenes().ActiveScene().name() == kExportScene; }, 60));
    ASSERT_TRUE(StepUntil([&] { return studio->handOver().has_value(); }, 30 * 20)) << "recorded and handed over";
    const std::filesystem::path video = studio->handOver()->path;
    ASSERT_TRUE(OnHostScreen("Your video")) << "the player opens on the file";
    EXPECT_TRUE(studio->screens().canvas().Shows(video.filename().string()));
    EXPECT_EQ(video.parent_path(), folder / "videos");
    const FileFacts facts = Inspect(video);
    EXPECT_EQ(facts.video.width, 360);
    EXPECT_NEAR(facts.duration, kStudioSongSeconds, 0.1);

    Steps(20);
    const PixelBuffer playing = Shot("player");
    EXPECT_GT(MeanGreen(playing, playing.height / 4, playing.height / 2), 0.05) << "the video's pictures are shown";
    ClickHost("Pause");
    EXPECT_TRUE(studio->screens().canvas().PixelOf("Play")) << "paused";
    ClickHost("seek");
    EXPECT_TRUE(studio->screens().canvas().Shows("0:01 / 0:02")) << "a click halfway along the bar";
    ClickHost("Back");
    ASSERT_TRUE(StepUntil([&] { return !studio->screens().covering(); }, 5));
    Steps(10);
    EXPECT_EQ(engine.scenes().ActiveScene().name(), kPreviewScreen);
    Shot("editor_after");

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(studio->Step()) << "closing the window ends the run";
}

TEST_F(StudioTest, ATinyWindowKeepsTheHostScreensRunning) {
    ASSERT_TRUE(StepUntil([&] { return OnHostScreen("Home"); }, 600));
    SDL_SetWindowSize(SDL_GetWindowFromID(1), 100, 100);
    Steps(5);
    ClickHost("Several photos");
    Steps(5);
    EXPECT_TRUE(OnHostScreen("Choose photos")) << "clicks still land at the small size";
    Shot("tiny_window");
    SDL_SetWindowSize(SDL_GetWindowFromID(1), 360, 640);
    Steps(40);
    ClickHost("photo.jpg");
    EXPECT_TRUE(studio->screens().canvas().Shows("1 of 6 chosen")) << "and at the full size again";
    Shot("gallery_several");
}

}  // namespace
}  // namespace pulsereel::test
