// The studio window on an X display of the test's own: the module's screen
// letterboxed at 9:16, clicks where the window shows a control reach it, the
// Escape key is the back key, and closing the window ends the run.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "app/studio/StudioWindow.h"
#include "engine/render/PngFile.h"
#include "module/editor/SettingController.h"
#include "tests/support/EditorStage.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/WindowClicks.h"

namespace pulsereel::test {
namespace {

// The expected boxes show the rounding: a size that does not divide evenly is cut down to whole
// pixels. For 1920x1080 the full height is kept, the width is 1080 * 9 / 16 = 607.5, cut to 607,
// and the left bar is (1920 - 607) / 2 = 656.5, cut to 656. In 450x1000 the width is the limit, so
// the 200 spare rows are split into 100 above and 100 below.
TEST(Letterbox, TheLargestNineBySixteenBoxIsCentred) {
    const struct {
        int width, height;
        Letterbox box;
    } cases[] = {{450, 800, {0, 0, 450, 800}}, {600, 800, {75, 0, 450, 800}}, {450, 1000, {0, 100, 450, 800}},
                 {1920, 1080, {656, 0, 607, 1080}}, {100, 100, {22, 0, 56, 100}}};
    for (const auto& c : cases) {
        const Letterbox box = Letterbox::Fit(c.width, c.height);
        EXPECT_EQ(box.x, c.box.x) << c.width << "x" << c.height;
        EXPECT_EQ(box.y, c.box.y) << c.width << "x" << c.height;
        EXPECT_EQ(box.width, c.box.width) << c.width << "x" << c.height;
        EXPECT_EQ(box.height, c.box.height) << c.width << "x" << c.height;
    }
}

class StudioWindowTest : public EngineTest {
protected:
    // Without a display the skip returns from here, so stage and window stay null; gtest then
    // leaves out the test body, which would dereference them.
    void SetUp() override {
        if (!display.ready()) GTEST_SKIP() << display.error();
        stage = std::make_unique<EditorStage>(engine, folder / "data");
        window = std::make_unique<StudioWindow>(engine, StudioWindowSettings{450, 800, false, false});
        stage->Open();
    }
    // Events are pumped before the engine frame and the picture is presented after it, so input
    // waiting at the start of a round can already show in what that round presents. The result of
    // PumpEvents is ignored here; only the closing test looks at it.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            window->PumpEvents();
            engine.RunFrame();
            window->Present();
        }
    }
    /// A left click where the window shows the control at `path`.
    void ClickOn(const std::string& path) {
        // The control's rectangle is in screen pixels, so its centre goes through WindowPointOf to
        // gain the letterbox offset before it becomes a mouse event. The events are handed
        // straight to Handle, and callers run frames afterwards to let the click take effect. The
        // ASSERT leaves only this helper: the calling test carries on.
        const PixelRect rect = ScreenProbe::ScreenRectOf(path);
        ASSERT_FALSE(rect.empty()) << path;
        const auto [x, y] = window->WindowPointOf((rect.x0 + rect.x1) / 2, (rect.y0 + rect.y1) / 2);
        for (const SDL_Event& event : test::LeftClickAt(x, y)) window->Handle(event);
    }
    void Key(SDL_Keycode key) {
        // Only the key press is sent, with no release after it; the zeroed event leaves modifiers
        // and repeat count at 0.
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        window->Handle(event);
    }
    /// Keeps what the window shows under <PULSEREEL_SCREENSHOTS>/studio_<name>.png when that folder is set.
    PixelBuffer Shot(const std::string& name) {
        // The capture is taken whether or not the folder is set, because tests also measure the
        // returned picture.
        PixelBuffer picture = window->Capture();
        if (const char* folder = std::getenv("PULSEREEL_SCREENSHOTS"); folder != nullptr && *folder != '\0')
            SavePng(picture, std::string(folder) + "/studio_" + name + ".png");
        return picture;
    }
    // Averages the second byte of each four-byte pixel over columns [x0, x1) and all rows, scaled
    // to 0..1. The range must hold at least one column, or the division is by zero.
    static float MeanLuma(const PixelBuffer& p, int x0, int x1) {
        double sum = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = x0; x < x1; ++x) sum += p.Row(y)[x * 4 + 1];
        return static_cast<float>(sum / (255.0 * p.height * (x1 - x0)));
    }

    // Members are destroyed in reverse order: the window goes first, then the stage, then the
    // folder holding its data, and the display last, once nothing draws on it.
    VirtualDisplay display;
    TempDir folder;
    std::unique_ptr<EditorStage> stage;
    std::unique_ptr<StudioWindow> window;
};

TEST_F(StudioWindowTest, TheScreenFollowsTheWindowAndClicksReachTheControlsShown) {
    EXPECT_EQ(engine.screen().width, 450);
    EXPECT_EQ(engine.screen().height, 800);
    Frames(20);
    ASSERT_TRUE(ScreenProbe::OnScreen("EditorCanvas/EditPanel")) << "off the host the editor opens on the edit layer";
    Shot("edit_layer");
    Key(SDLK_ESCAPE);
    Frames(20);
    EXPECT_TRUE(ScreenProbe::OnScreen("EditorCanvas/PreviewPanel")) << "Escape is the back key";
    Shot("preview_layer");
    ClickOn("EditorCanvas/PreviewPanel/BottomBar/EditButton");
    Frames(20);
    EXPECT_TRUE(ScreenProbe::OnScreen("EditorCanvas/EditPanel")) << "a click where the window shows the button";
}

TEST_F(StudioWindowTest, AWiderWindowKeepsTheScreenAtNineBySixteenBetweenBars) {
    Frames(2);
    // The test relies on the studio window holding SDL window ID 1; the null check stops it before
    // a resize of nothing.
    SDL_Window* sdl = SDL_GetWindowFromID(1);
    ASSERT_NE(sdl, nullptr);
    SDL_SetWindowSize(sdl, 800, 800);
    // The resize reaches the letterbox through pumped events, so frames must run before the box is
    // read. At 800x800 the box should be 450 wide with a bar of 175 columns on each side.
    Frames(20);
    const Letterbox& box = window->letterbox();
    EXPECT_NEAR(static_cast<float>(box.width) / static_cast<float>(box.height), 9.0f / 16.0f, 0.01f);
    EXPECT_EQ(engine.screen().width, box.width);
    const PixelBuffer shown = Shot("wide_window");
    ASSERT_EQ(shown.width, 800);
    EXPECT_LT(MeanLuma(shown, 0, box.x), 0.01f) << "black bars beside the screen";
    EXPECT_GT(MeanLuma(shown, box.x, box.x + box.width), 0.02f) << "the screen itself is drawn";
    ClickOn("EditorCanvas/EditPanel/BottomPanel/ThemesButton");
    Frames(2);
    EXPECT_TRUE(SettingController::instance->themePanel->activeSelf()) << "clicks still land on the letterboxed controls";
}

TEST_F(StudioWindowTest, ClosingTheWindowEndsTheRun) {
    Frames(2);
    SDL_Event close{};
    close.type = SDL_QUIT;
    // The quit event only marks the run as over; the following PumpEvents call reports it by
    // returning false.
    window->Handle(close);
    EXPECT_FALSE(window->PumpEvents());
}

}  // namespace
}  // namespace pulsereel::test
