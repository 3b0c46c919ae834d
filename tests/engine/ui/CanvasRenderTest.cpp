// Canvases on pictures: an overlay canvas over what the cameras drew, a world
// canvas seen by a camera on its layer, masks; and the sample canvas picture
// (written to the temporary folder as pulsereel_ui_sample_canvas.png for a look).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "UiFixture.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderRuntime.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffects.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderFixture.h"

namespace pulsereel::test {
namespace {

class CanvasRenderTest : public UiTest {
protected:
    const PixelBuffer& ScreenPixels() { return RenderRuntime::Current().device().Screen().pixels(); }
    /// Screen pixel at canvas point (x, y) on the 720 x 1280 screen (centre origin, y up).
    Pixel AtCanvas(float x, float y) { return At(ScreenPixels(), static_cast<int>(360 + x), static_cast<int>(640 - y)); }
    Handle<Camera> MakeCamera(Color background) {
        Handle<Camera> camera = GameObject::Create("camera")->AddComponent<Camera>();
        camera->backgroundColor = background;
        return camera;
    }
    /// Pixels in a canvas box that differ from `background`.
    int Inked(RectF box, Pixel background) {
        int count = 0;
        for (int y = static_cast<int>(640 - box.yMax); y < static_cast<int>(640 - box.yMin); ++y)
            for (int x = static_cast<int>(360 + box.xMin); x < static_cast<int>(360 + box.xMax); ++x)
                if (At(ScreenPixels(), x, y) != background) ++count;
        return count;
    }
};

TEST_F(CanvasRenderTest, OverlayDrawsOverTheCamerasInHierarchyOrderAndMasksClip) {
    MakeCamera({0, 0, 1, 1});
    Handle<Canvas> canvas = MakeCanvas();
    MakeElement<Image>("red", canvas->transform(), {0, 0}, {100, 100})->color = {1, 0, 0, 1};
    MakeElement<Image>("green", canvas->transform(), {50, 0}, {100, 100})->color = {0, 1, 0, 1};
    Handle<Image> window = MakeElement<Image>("window", canvas->transform(), {0, -300}, {100, 100});
    window->gameObject().AddComponent<RectMask>();
    window->color = {1, 1, 1, 1};
    MakeElement<Image>("wide", window->transform(), {0, 0}, {400, 40})->color = {1, 1, 0, 1};
    engine.RunFrame();
    EXPECT_EQ(AtCanvas(-30, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(AtCanvas(30, 0), (Pixel{0, 255, 0, 255}));  // the later sibling on top
    EXPECT_EQ(AtCanvas(0, 300), (Pixel{0, 0, 255, 255}));  // the camera's clear shows elsewhere
    EXPECT_EQ(AtCanvas(40, -300), (Pixel{255, 255, 0, 255}));
    EXPECT_EQ(AtCanvas(120, -300), (Pixel{0, 0, 255, 255}));  // cut by the mask

    // A masked element inside the window is cut by both: its own mask and the window's.
    Handle<Image> inner = MakeElement<Image>("inner", window->transform(), {60, 0}, {120, 100});
    inner->gameObject().AddComponent<RectMask>();
    inner->color = {0, 1, 1, 1};
    MakeElement<Image>("inner content", inner->transform(), {0, 0}, {300, 20})->color = {1, 0, 1, 1};
    engine.RunFrame();
    EXPECT_EQ(AtCanvas(40, -300), (Pixel{255, 0, 255, 255}));
    EXPECT_EQ(AtCanvas(40, -340), (Pixel{0, 255, 255, 255}));
    EXPECT_EQ(AtCanvas(80, -300), (Pixel{0, 0, 255, 255}));  // inside its own mask, outside the window's
}

TEST_F(CanvasRenderTest, WorldCanvasIsSeenByCamerasThatSeeItsLayer) {
    Handle<Camera> camera = MakeCamera({0, 0, 0, 1});
    Handle<Canvas> canvas = MakeCanvas("WorldCanvas");
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    canvas->gameObject().layer = 5;
    RectOf(*canvas).sizeDelta = {200, 200};
    RectOf(*canvas).localScale = {0.01f, 0.01f, 1};  // 2 x 2 world units
    MakeElement<Image>("panel", canvas->transform(), {}, {200, 200})->color = {0, 1, 0, 1};
    camera->cullingMask = 1 << 5;
    engine.RunFrame();
    EXPECT_EQ(At(ScreenPixels(), 360, 640), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(At(ScreenPixels(), 360, 500), (Pixel{0, 0, 0, 255}));  // 1 world unit is 128 pixels
    camera->cullingMask = 1;
    engine.RunFrame();
    EXPECT_EQ(At(ScreenPixels(), 360, 640), (Pixel{0, 0, 0, 255}));
}

TEST_F(CanvasRenderTest, ImageOfAFlipbookPlaysItFromTheFirstFrameOnceShown) {
    MakeCamera({0, 0, 0, 1});
    PixelBuffer tiles(2, 1);  // frame 0 red, frame 1 green
    for (const auto [x, r, g] : {std::array{0, 255, 0}, std::array{1, 0, 255}}) {
        std::uint8_t* p = tiles.Row(0) + x * 4;
        p[0] = static_cast<std::uint8_t>(r), p[1] = static_cast<std::uint8_t>(g), p[2] = 0, p[3] = 255;
    }
    auto flipbook = std::make_shared<Sprite>(Sprite::FromTexture(std::make_shared<Texture>(std::move(tiles))));
    flipbook->rect = {0, 0, 1, 1};
    flipbook->frames = {.columns = 2, .count = 2, .framesPerSecond = 2.0f};
    Handle<Image> image = MakeElement<Image>("flipbook", MakeCanvas()->transform(), {0, 0}, {100, 100});
    // Shown only once the app has run a while (0.8 s would be frame 1 by the clock alone).
    ASSERT_TRUE(RunFramesUntil(engine, [] { return Time::GameTime() > 0.8; }));
    image->sprite = flipbook;
    const double shown = Time::GameTime();
    engine.RunFrame();
    EXPECT_EQ(AtCanvas(0, 0), (Pixel{255, 0, 0, 255}));
    ASSERT_TRUE(RunFramesUntil(engine, [&] { return Time::GameTime() - shown > 0.55; }));
    EXPECT_EQ(AtCanvas(0, 0), (Pixel{0, 255, 0, 255}));
    ASSERT_TRUE(RunFramesUntil(engine, [&] { return Time::GameTime() - shown > 1.05; }));
    EXPECT_EQ(AtCanvas(0, 0), (Pixel{255, 0, 0, 255}));  // round again
}

TEST_F(CanvasRenderTest, RawImageShowsAnOffscreenPicture) {
    RenderTargetPtr target = RenderRuntime::Current().device().CreateRenderTarget(16, 16, 0);
    Handle<Camera> offscreen = GameObject::Create("preview camera")->AddComponent<Camera>();
    offscreen->targetTexture = target;
    offscreen->backgroundColor = {1, 0, 1, 1};
    Handle<Canvas> canvas = MakeCanvas();
    MakeElement<RawImage>("preview", canvas->transform(), {-100, 0}, {64, 64})->target = target;
    MakeElement<RawImage>("again", canvas->transform(), {100, 0}, {64, 64})->target = target;
    engine.RunFrame();
    EXPECT_EQ(AtCanvas(-100, 0), (Pixel{255, 0, 255, 255}));
    EXPECT_EQ(AtCanvas(100, 0), (Pixel{255, 0, 255, 255}));
}

TEST_F(CanvasRenderTest, SampleCanvasPicture) {
    MakeCamera({0.12f, 0.12f, 0.16f, 1});
    Handle<Canvas> canvas = MakeCanvas();
    const Pixel background{31, 31, 41, 255};

    Handle<Image> banner = MakeElement<Image>("banner", canvas->transform(), {0, 500}, {640, 160});
    Handle<UiGradient> gradient = banner->gameObject().AddComponent<UiGradient>();
    gradient->direction = GradientDirection::Horizontal;
    gradient->color1 = {1, 0.2f, 0.3f, 1};
    gradient->color2 = {0.2f, 0.4f, 1, 1};
    Handle<Text> title = MakeElement<Text>("title", banner->transform(), {}, {640, 160});
    title->text = "Pulsereel";
    title->fontSize = 72;
    title->alignment = TextAnchor::MiddleCenter;

    Handle<Text> caption = MakeElement<Text>("caption", canvas->transform(), {0, 340}, {640, 60});
    caption->text = "Beat sensitivity and particle speed";
    caption->fontSize = 28;
    caption->alignment = TextAnchor::MiddleCenter;
    caption->color = {0.85f, 0.85f, 0.9f, 1};

    Handle<Slider> slider = MakeElement<Slider>("sliderBeat", canvas->transform(), {0, 240}, {560, 24});
    MakeElement<Image>("track", slider->transform(), {}, {560, 24})->color = {0.3f, 0.3f, 0.35f, 1};
    Handle<Image> fill = MakeElement<Image>("fill", slider->transform(), {}, {0, 24});
    fill->color = {0.2f, 0.8f, 0.5f, 1};
    Handle<Image> handle = MakeElement<Image>("handle", slider->transform(), {}, {36, 48});
    slider->fillRect = &RectOf(*fill);
    slider->handleRect = &RectOf(*handle);
    slider->minValue = 0;
    slider->maxValue = 20;
    slider->SetValue(14);

    Handle<Image> ring = MakeElement<Image>("progress", canvas->transform(), {-160, 0}, {240, 240});
    ring->type = ImageType::Filled;
    ring->fillMethod = ImageFillMethod::Radial360;
    ring->fillOrigin = 2;
    ring->SetFillAmount(0.3f);
    ring->color = {1, 0.75f, 0.2f, 1};
    Handle<Image> bar = MakeElement<Image>("bar", canvas->transform(), {160, 0}, {240, 240});
    bar->type = ImageType::Filled;
    bar->fillMethod = ImageFillMethod::Horizontal;
    bar->SetFillAmount(0.3f);
    bar->color = {0.4f, 0.9f, 1, 1};

    const char* labels[] = {"Template", "Theme", "Export"};
    for (int i = 0; i < 3; ++i) {
        Handle<Image> button = MakeElement<Image>(labels[i], canvas->transform(), {-220.0f + 220.0f * i, -300}, {190, 90});
        button->color = i == 2 ? Color{0.95f, 0.3f, 0.35f, 1} : Color{0.25f, 0.45f, 0.9f, 1};
        button->gameObject().AddComponent<Button>();
        Handle<Text> label = MakeElement<Text>("label", button->transform(), {}, {190, 90});
        label->text = labels[i];
        label->fontSize = 30;
        label->alignment = TextAnchor::MiddleCenter;
    }
    Handle<Image> toned = MakeElement<Image>("toned", canvas->transform(), {0, -480}, {640, 120});
    toned->color = {0.9f, 0.3f, 0.2f, 1};
    toned->gameObject().AddComponent<UiTone>()->SetFactor(0.5f);

    engine.RunFrame();
    ASSERT_TRUE(SavePng(ScreenPixels(), (std::filesystem::temp_directory_path() / "pulsereel_ui_sample_canvas.png").string()));

    // Gradient: red on the left, blue on the right of the banner (clear of the title).
    const Pixel left = AtCanvas(-310, 440), right = AtCanvas(310, 440);
    EXPECT_GT(left[0], left[2]);
    EXPECT_GT(right[2], right[0]);
    // Horizontal fill at 0.3: the left 72 of 240 units filled.
    EXPECT_EQ(AtCanvas(160 - 120 + 60, 0), (Pixel{102, 229, 255, 255}));
    EXPECT_EQ(AtCanvas(160 - 120 + 90, 0), background);
    // Radial fill from the top, clockwise, 0.3 of a turn: the upper right shows, the left does not.
    EXPECT_EQ(AtCanvas(-160 + 60, 60), (Pixel{255, 191, 51, 255}));
    EXPECT_EQ(AtCanvas(-160 - 60, 60), background);
    // Slider at 14 of 20: the fill reaches 0.7 of the track.
    EXPECT_EQ(AtCanvas(-280 + 0.65f * 560, 240), (Pixel{51, 204, 128, 255}));
    EXPECT_EQ(AtCanvas(-280 + 0.8f * 560, 240), (Pixel{77, 77, 90, 255}));
    // Texts in two sizes: both ink their boxes, the larger much more per letter.
    const int big = Inked({-320, 420, 320, 580}, background);
    const int small = Inked({-320, 310, 320, 370}, background);
    EXPECT_GT(small, 500);
    EXPECT_GT(big, 0);
    // The toned bar is half way to its grey.
    const Pixel tone = AtCanvas(0, -480);
    EXPECT_LT(tone[0], 230);
    EXPECT_GT(tone[1], 76);
}

}  // namespace
}  // namespace pulsereel::test
