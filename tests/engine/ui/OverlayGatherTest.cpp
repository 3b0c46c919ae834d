// What the interface pass gathers: its lists of canvases and elements follow
// every change of the scene tree, elements below a mask off the screen add
// nothing yet are laid out as ever, and a picture drawn at the size it is shown
// at looks as it does drawn at full size.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiRuntime.h"
#include "tests/engine/render/RenderFixture.h"

namespace pulsereel::test {
namespace {

// Checks that what is drawn for the interface keeps up with the scene. The tree, mask and picture
// tests change objects between frames and then read either a screen pixel or the draw list, both
// of which show the last frame run. The layout test runs no frame and compares plain layouts with
// those made inside a layout pass. A derived fixture adds an off-screen picture, shown on the
// canvas, to compare drawing at full and at shown size.
class OverlayGatherTest : public UiTest {
protected:
    // Created as a member, so it exists before the body of a derived fixture's constructor runs,
    // which ShownSizeTest relies on.
    Handle<Canvas> canvas = MakeCanvas();
    // The squares are all centred on this point, so its colour tells which of them was drawn last.
    Pixel Centre() { return At(RenderRuntime::Current().device().Screen().pixels(), 360, 640); }
    Handle<Image> Square(const std::string& name, Transform& parent, Color color) {
        Handle<Image> image = MakeElement<Image>(name, parent, {}, {100, 100});
        image->color = color;
        return image;
    }
};

TEST_F(OverlayGatherTest, TheOverlayFollowsEveryChangeOfTheTree) {
    // Black is the clear colour, so a black centre later means that no square was drawn there.
    GameObject::Create("camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    Handle<Image> red = Square("red", canvas->transform(), {1, 0, 0, 1});
    engine.RunFrame();
    EXPECT_EQ(Centre(), (Pixel{255, 0, 0, 255}));

    Handle<Image> green = Square("green", canvas->transform(), {0, 1, 0, 1});
    engine.RunFrame();
    EXPECT_EQ(Centre(), (Pixel{0, 255, 0, 255})) << "a new element on top";
    // Index 0 is drawn first among siblings and so ends up underneath.
    green->transform().SetSiblingIndex(0);
    engine.RunFrame();
    EXPECT_EQ(Centre(), (Pixel{255, 0, 0, 255})) << "moved below its sibling";
    red->gameObject().SetActive(false);
    engine.RunFrame();
    EXPECT_EQ(Centre(), (Pixel{0, 255, 0, 255})) << "deactivated";
    // This switches off the component while its object stays active, a different route from the
    // SetActive call above. With red still inactive, nothing is left to cover the clear colour.
    green->SetEnabled(false);
    engine.RunFrame();
    EXPECT_EQ(Centre(), (Pixel{0, 0, 0, 255})) << "disabled";
    green->SetEnabled(true);
    Handle<Canvas> later = MakeCanvas("later");
    later->sortingOrder = 1;
    Handle<Image> blue = Square("blue", later->transform(), {0, 0, 1, 1});
    engine.RunFrame();
    EXPECT_EQ(Centre(), (Pixel{0, 0, 255, 255})) << "a canvas of a higher order";
    // Blue leaves the higher canvas and becomes green's child, and green moves in front of red in
    // sibling order. The drawing order is then green, blue, red, so red shows although blue was on
    // top a frame ago.
    blue->transform().SetParent(&green->transform(), false);
    green->transform().SetSiblingIndex(0);
    red->gameObject().SetActive(true);
    engine.RunFrame();
    EXPECT_EQ(Centre(), (Pixel{255, 0, 0, 255})) << "moved with its new parent below the red one";
    // With red gone, blue is on top, because a child is drawn after its parent.
    DestroyImmediate(&red->gameObject());
    engine.RunFrame();
    EXPECT_EQ(Centre(), (Pixel{0, 0, 255, 255})) << "destroyed";
}

TEST_F(OverlayGatherTest, ElementsBelowAMaskOffTheScreenAddNothingButAreLaidOut) {
    Handle<Image> window = MakeElement<Image>("window", canvas->transform(), {0, 0}, {300, 100});
    window->gameObject().AddComponent<RectMask>();
    Handle<GameObject> row = RectTransform::CreateObject("row", &window->transform());
    // The row carries no image and adds no quad, so the three quads expected below are the window
    // and its two squares.
    row->AddComponent<HorizontalLayoutGroup>()->spacing = 10;
    Handle<Image> first = MakeElement<Image>("first", row->transform(), {}, {50, 50});
    Handle<Image> second = MakeElement<Image>("second", row->transform(), {}, {50, 50});
    // At 1500 the window spans 1350 to 1650, far beyond the canvas's right edge at 360. Returning
    // to 0 checks that skipped elements come back.
    for (const float x : {0.0f, 1500.0f, 0.0f}) {
        RectOf(*window).anchoredPosition = {x, 0};
        engine.RunFrames(2);
        const bool shown = x == 0.0f;
        EXPECT_EQ(UiRuntime::Current().drawList().quads.size(), shown ? 3u : 0u) << "the window's mask clips the window too";
        // The distance is one width plus the spacing, 50 + 10, and must hold even while the window
        // adds no quads.
        EXPECT_FLOAT_EQ(RectOf(*second).localPosition.x - RectOf(*first).localPosition.x, 60.0f) << "window at " << x;
    }
    // The window is just as far off the screen as before, yet its quads are gathered, so it is the
    // mask that leaves them out and not the position alone.
    window->gameObject().GetComponent<RectMask>()->SetEnabled(false);
    RectOf(*window).anchoredPosition = {1500, 0};
    engine.RunFrame();
    EXPECT_EQ(UiRuntime::Current().drawList().quads.size(), 3u) << "a disabled mask clips nothing";
}

TEST_F(OverlayGatherTest, ALayoutPassLaysOutAsEachRectangleAlone) {
    // Three levels stretched and offset inside one another, each moved since its last layout.
    const auto build = [&](const std::string& name) {
        std::vector<RectTransform*> chain{&RectOf(*canvas)};
        for (int level = 0; level < 3; ++level) {
            Handle<GameObject> object = RectTransform::CreateObject(name + std::to_string(level), chain.back());
            auto& rect = static_cast<RectTransform&>(object->transform());
            // The numbers differ by level so that a mix-up between levels would show: the x
            // anchors run from 0 to 0.9 at level 0 and from 0.2 to 0.9 at level 2.
            rect.anchorMin = {0.1f * level, 0.2f};
            rect.anchorMax = {0.9f, 1.0f - 0.1f * level};
            rect.anchoredPosition = {10.0f * level, -5.0f};
            rect.sizeDelta = {-20, 30};
            chain.push_back(&rect);
        }
        for (RectTransform* rect : chain) rect->Layout();
        // Writing the local position after a layout gives the next Layout a change to take over.
        // Without it, the second round would merely repeat settled results. The shared canvas
        // heads each chain, so it is shifted too.
        for (RectTransform* rect : chain) rect->localPosition.x += 7;
        return chain;
    };
    const std::vector<RectTransform*> alone = build("alone"), inPass = build("inPass");
    for (RectTransform* rect : alone) rect->Layout();
    {
        // The pass lasts as long as this object lives, so the braces end it before the results are
        // compared.
        const RectTransform::LayoutPass pass;
        for (auto it = inPass.rbegin(); it != inPass.rend(); ++it) (*it)->Layout();  // deepest first: parents once
    }
    // Entry 0 is the same canvas in both chains, so the comparison starts at the first built
    // level. It is exact, with no tolerance: a pass may save work but must not alter a result.
    for (std::size_t i = 1; i < alone.size(); ++i) {
        EXPECT_EQ(alone[i]->localPosition, inPass[i]->localPosition) << "level " << i;
        EXPECT_EQ(alone[i]->rect().xMin, inPass[i]->rect().xMin) << "level " << i;
        EXPECT_EQ(alone[i]->rect().yMax, inPass[i]->rect().yMax) << "level " << i;
    }
}

/// An off-screen 720 x 1280 picture of fine stripes and a soft disc, shown at half size.
class ShownSizeTest : public OverlayGatherTest {
protected:
    RenderTargetPtr picture = std::make_shared<RenderTarget>(720, 1280, 0);
    Handle<RawImage> shown;

    ShownSizeTest() {
        Handle<Camera> camera = GameObject::Create("preview camera")->AddComponent<Camera>();
        camera->targetTexture = picture;
        camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
        // The camera sees just the layer given to the world canvas below, which keeps the preview
        // itself out of its own picture.
        camera->cullingMask = 1 << 5;
        Handle<Canvas> world = MakeCanvas("world");
        world->renderMode = CanvasRenderMode::WorldSpace;
        world->gameObject().layer = 5;
        RectOf(*world).sizeDelta = {720, 1280};
        // The 720 x 1280 units become 5.625 x 10 world units, which has the picture's own
        // proportions.
        RectOf(*world).localScale = {10.0f / 1280, 10.0f / 1280, 1};  // the camera's 10 world units high
        // The stripes stand 50 apart from -300 to 250. They are 9 units wide, so 4.5 pixels at
        // half size, and tilted, which makes their edges sensitive to a change of resolution.
        for (int i = 0; i < 12; ++i) {
            Handle<Image> stripe = MakeElement<Image>("stripe", world->transform(), {-300.0f + 50.0f * i, 0}, {9, 1000});
            stripe->color = {1, 0.8f, 0.2f, 1};
            RectOf(*stripe).localRotation = Quaternion::Euler({0, 0, 12});
        }
        MakeElement<Image>("disc", world->transform(), {0, 300}, {400, 400})->color = {0.9f, 0.3f, 0.6f, 0.7f};
        shown = MakeElement<RawImage>("preview", canvas->transform(), {0, 0}, {360, 640});
        shown->target = picture;
    }
    // Returns a copy, so a picture kept from one frame is not overwritten by the frames that
    // follow.
    PixelBuffer Screen() { return RenderRuntime::Current().device().Screen().pixels(); }
};

TEST_F(ShownSizeTest, APictureDrawnAtItsShownSizeLooksAsAtFullSize) {
    engine.RunFrames(2);
    const PixelBuffer full = Screen();
    ASSERT_EQ(picture->pixels().width, 720);

    picture->SetDrawnAtShownSize(true);
    engine.RunFrames(2);
    EXPECT_EQ(picture->pixels().width, 360) << "half the width on screen";
    EXPECT_EQ(picture->pixels().height, 640);
    EXPECT_EQ(picture->width(), 720) << "the picture keeps its size";
    const PixelBuffer reduced = Screen();
    // The mean squared difference runs over all four channels. The floor of 1 avoids a division by
    // zero when the pictures are identical. The limit of 32 dB allows a mean square of about 41,
    // or roughly 6 levels of 255 per channel.
    double squares = 0;
    for (std::size_t i = 0; i < full.rgba.size(); ++i) squares += std::pow(full.rgba[i] - reduced.rgba[i], 2);
    const double psnr = 10.0 * std::log10(255.0 * 255.0 * static_cast<double>(full.rgba.size()) / std::max(squares, 1.0));
    RecordProperty("shown_size_psnr_dB", std::to_string(psnr));
    EXPECT_GE(psnr, 32.0) << "the same picture on screen (35 dB here; another framing stays far below)";

    // Now 370 / 720 = 0.514 of the width is needed. The drawn width goes up to 405, which is
    // 0.5625 of 720, since staying at 360 would mean enlarging the picture.
    RectOf(*shown).sizeDelta = {370, 658};
    engine.RunFrames(2);
    EXPECT_EQ(picture->pixels().width, 405) << "a step above what is shown, never below";
    shown->SetEnabled(false);
    engine.RunFrames(2);
    EXPECT_EQ(picture->pixels().width, 720) << "full size while nothing shows it";
    // The picture is shown again before the option is switched off, so the full width that follows
    // comes from the option and not from a missing viewer.
    shown->SetEnabled(true);
    picture->SetDrawnAtShownSize(false);
    engine.RunFrames(2);
    EXPECT_EQ(picture->pixels().width, 720);
}

}  // namespace
}  // namespace pulsereel::test
