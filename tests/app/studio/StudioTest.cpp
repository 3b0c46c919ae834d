// The studio as a user drives it, on an X display of the test's own: from the
// host's home screen a photo from the gallery, a song from the song picker and a
// typed text, all by clicks and keys; the editor on them; the export at 360; the
// player on the finished file; back to the editor; closing the window. Each step's
// window is kept as a screenshot when PULSEREEL_SCREENSHOTS names a folder.

#include <gtest/gtest.h>

#include <SDL.h>

#include "app/studio/Studio.h"
#include "engine/audio/AudioSource.h"
#include "module/editor/AudioHelperMain.h"
#include "module/editor/SettingController.h"
#include "module/export/ExportController.h"
#include "module/shell/ScreenList.h"
#include "tests/app/studio/StudioDriver.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Mp4Inspector.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"

namespace pulsereel::test {
namespace {

// The studio is started in SetUp on the engine of the base class, so each test begins with the
// module's launch and first has to wait for the home screen. The driver holds a reference to the
// studio and is declared after it, so that it is destroyed first.
class StudioTest : public EngineTest {
protected:
    void SetUp() override {
        if (!display.ready()) GTEST_SKIP() << display.error();
        studio = std::make_unique<Studio>(engine, WriteStudioMaterial(folder), folder / "videos", StudioWindowSettings{360, 640, false, false});
        drive = std::make_unique<StudioDriver>(*studio);
    }

    /// Mean green level, 0..1, of the rows [y0, y1) of a picture.
    static double MeanGreen(const PixelBuffer& p, int y0, int y1) {
        // A pixel takes four bytes with green as the second, hence x * 4 + 1. Dividing by 255 and
        // by the number of pixels gives the mean: one row of two pixels with greens 255 and 0
        // gives 255 / 510 = 0.5. The range must hold at least one row, or the divisor is zero.
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < p.width; ++x) sum += p.Row(y)[x * 4 + 1];
        return sum / (255.0 * p.width * (y1 - y0));
    }

    VirtualDisplay display;
    TempDir folder;
    std::unique_ptr<Studio> studio;
    std::unique_ptr<StudioDriver> drive;
};

TEST_F(StudioTest, AWholeVideoByClicksAndKeysFromTheHomeScreenToThePlayer) {
    // The bound is a count of turns, each followed by a pause of at least a millisecond.
    ASSERT_TRUE(drive->StepUntil([&] { return drive->OnHostScreen("Home"); }, 600)) << "the module's launch asks for the host's home";
    drive->Shot("home");

    ASSERT_TRUE(drive->ClickHost("One photo"));
    ASSERT_TRUE(drive->OnHostScreen("Choose a photo"));
    drive->Steps(40);  // the thumbnail is decoded off the window's thread
    drive->Shot("gallery");
    ASSERT_TRUE(drive->ClickHost("photo.jpg"));
    ASSERT_TRUE(drive->OnHostScreen("Home"));

    ASSERT_TRUE(drive->ClickHost("Choose a song"));
    ASSERT_TRUE(drive->StepUntil([&] { return studio->screens().canvas().Shows("0:02"); }, 200)) << "the song's length";
    drive->Shot("songs");
    ASSERT_TRUE(drive->ClickHost("kicks.wav"));

    ASSERT_TRUE(drive->ClickHost("Type a text"));
    ASSERT_TRUE(drive->OnHostScreen("Your text"));
    // The text is typed in two parts to show that input is appended, and the second part has
    // characters of more than one byte in UTF-8.
    drive->Type("Happy ");
    drive->Type("día ☀");
    drive->Shot("text");
    ASSERT_TRUE(drive->ClickHost("Done"));
    ASSERT_TRUE(studio->screens().canvas().Shows("Happy día ☀"));
    drive->Shot("home_chosen");

    ASSERT_TRUE(drive->ClickHost("Make the video"));
    ExportController*& state = ExportController::instance;
    // The null check guards the reads after it. The typed text and the playing song show that the
    // choices have reached the editor, which may be some turns after the host's screens have
    // closed.
    ASSERT_TRUE(drive->StepUntil([&] { return !studio->screens().covering() && state != nullptr && !state->_myTextData.data.empty() &&
                                       AudioHelperMain::instance->audioSourceAndroid->isPlaying(); },
                          200));
    drive->Steps(20);
    EXPECT_EQ(state->audioPath, (folder / "music" / "kicks.wav").string());
    // The text arrives as one entry, with both typed parts joined and its accents and symbol
    // unharmed.
    EXPECT_EQ(state->_myTextData.data, std::vector<std::string>{"Happy día ☀"});
    ASSERT_TRUE(SettingController::instance->selectedPrefabTheme) << "one photo: a theme frames it";
    drive->Shot("editor");

    // Choosing the export needs the preview panel. If another one is open, Escape goes back to it,
    // and the turns let the panels finish sliding.
    if (!ScreenProbe::OnScreen("EditorCanvas/PreviewPanel")) {
        SDL_Event back{};
        back.type = SDL_KEYDOWN;
        back.key.keysym.sym = SDLK_ESCAPE;
        drive->Push(back);
        drive->Steps(20);
    }
    ASSERT_TRUE(drive->ClickModule("EditorCanvas/PreviewPanel/BottomBar/ExportButton"));
    drive->Steps(12);
    ASSERT_TRUE(drive->ClickModule("EditorCanvas/VideoQuality/Res360"));
    ASSERT_TRUE(drive->StepUntil([&] { return engine.scenes().ActiveScene().name() == kExportScene; }, 60));
    // 30 * 20 allows 600 turns for the recording and the hand-over.
    ASSERT_TRUE(drive->StepUntil([&] { return studio->handOver().has_value(); }, 30 * 20)) << "recorded and handed over";
    const std::filesystem::path video = studio->handOver()->path;
    ASSERT_TRUE(drive->OnHostScreen("Your video")) << "the player opens on the file";
    EXPECT_TRUE(studio->screens().canvas().Shows(video.filename().string()));
    EXPECT_EQ(video.parent_path(), folder / "videos");
    const FileFacts facts = Inspect(video);
    EXPECT_EQ(facts.video.width, 360);
    // The video should last as long as the song: with two seconds, anything from 1.9 to 2.1
    // passes.
    EXPECT_NEAR(facts.duration, kStudioSongSeconds, 0.1);

    drive->Steps(20);
    const PixelBuffer playing = drive->Shot("player");
    // Only the second quarter of the height is measured. In a capture 640 rows high that is rows
    // 160 to 319, and the limit of 0.05 is a mean green of about 13 out of 255.
    EXPECT_GT(MeanGreen(playing, playing.height / 4, playing.height / 2), 0.05) << "the video's pictures are shown";
    // Pausing first keeps the position still, so the time read after the seek is that of the click
    // and not of later playback.
    ASSERT_TRUE(drive->ClickHost("Pause"));
    EXPECT_TRUE(studio->screens().canvas().PixelOf("Play")) << "paused";
    ASSERT_TRUE(drive->ClickHost("seek"));
    EXPECT_TRUE(studio->screens().canvas().Shows("0:01 / 0:02")) << "a click halfway along the bar";
    ASSERT_TRUE(drive->ClickHost("Back"));
    ASSERT_TRUE(drive->StepUntil([&] { return !studio->screens().covering(); }, 5));
    drive->Steps(10);
    // Leaving the player must lead back to the editor's preview scene and not to the export scene.
    EXPECT_EQ(engine.scenes().ActiveScene().name(), kPreviewScreen);
    drive->Shot("editor_after");

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    drive->Push(quit);
    // The loop is turned directly here because its return value is what is tested; the driver's
    // Steps would drop it.
    EXPECT_FALSE(studio->Step()) << "closing the window ends the run";
}

TEST_F(StudioTest, FilesDroppedOnTheWindowAreTheHomeScreensChoices) {
    ASSERT_TRUE(drive->StepUntil([&] { return drive->OnHostScreen("Home"); }, 600));
    folder.Write("pictures/notes.txt", "a text");
    // Without a file the pointer stays null, as for the events that open and close a drop. With
    // one, the path is copied by SDL's allocator, because the event outlives the temporary string.
    const auto dropEvent = [](Uint32 type, const std::filesystem::path& file = {}) {
        SDL_Event event{};
        event.type = type;
        event.drop.file = file.empty() ? nullptr : SDL_strdup(file.c_str());  // the window frees it, as SDL's own
        return event;
    };
    // One drop of three files, as a file manager sends it.
    drive->Push(dropEvent(SDL_DROPBEGIN));
    // The files are queued between the begin and complete events, so that they count as one drop.
    // The order also puts the rejected file last, after the two that are accepted.
    for (const char* file : {"pictures/photo.jpg", "music/kicks.wav", "pictures/notes.txt"}) drive->Push(dropEvent(SDL_DROPFILE, folder / file));
    drive->Push(dropEvent(SDL_DROPCOMPLETE));
    drive->Steps(2);
    // The text file must not end up among the photos, nor undo the choices made by the files
    // before it.
    EXPECT_EQ(studio->screens().choices().photos, std::vector<std::filesystem::path>{folder / "pictures" / "photo.jpg"});
    // A single dropped photo counts as the one-photo choice.
    EXPECT_FALSE(studio->screens().choices().severalPhotos);
    EXPECT_EQ(studio->screens().choices().song, folder / "music" / "kicks.wav");
    EXPECT_TRUE(studio->screens().canvas().Shows("photo.jpg"));
    EXPECT_TRUE(studio->screens().canvas().Shows("notes.txt is neither a photo nor a song"));
    drive->Shot("home_dropped");
}

TEST_F(StudioTest, ATinyWindowKeepsTheHostScreensRunning) {
    ASSERT_TRUE(drive->StepUntil([&] { return drive->OnHostScreen("Home"); }, 600));
    // The new size takes effect as the loop handles SDL's window events, so some turns follow
    // before the click.
    SDL_SetWindowSize(SDL_GetWindowFromID(1), 100, 100);
    drive->Steps(5);
    // The driver works out the window point anew for every click, so the same call serves the tiny
    // window and the restored one.
    ASSERT_TRUE(drive->ClickHost("Several photos"));
    drive->Steps(5);
    EXPECT_TRUE(drive->OnHostScreen("Choose photos")) << "clicks still land at the small size";
    drive->Shot("tiny_window");
    SDL_SetWindowSize(SDL_GetWindowFromID(1), 360, 640);
    // These turns cover both the new size and the decoding of the gallery's thumbnail.
    drive->Steps(40);
    ASSERT_TRUE(drive->ClickHost("photo.jpg"));
    // With several photos a click only marks the tile and the gallery stays open with its count,
    // whereas the one-photo gallery returns to the home screen at once.
    EXPECT_TRUE(studio->screens().canvas().Shows("1 of 6 chosen")) << "and at the full size again";
    drive->Shot("gallery_several");
}

}  // namespace
}  // namespace pulsereel::test
