// A photo in its window: sized for its shape by PhotoFraming, and a blurred
// copy of it put in place of the sharp one by BlurredBackdrop.

#include <gtest/gtest.h>

#include "engine/data/EngineTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "module/effects/PhotoFraming.h"
#include "module/shell/ModuleTypes.h"
#include "tests/support/ContactSheet.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

// Gives the tests a 540 x 740 window with a photo as its child; the sprite is left unset so that
// each test chooses its own. The types are registered before the objects are created.
class PhotoFramingTest : public test::EngineTest {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        RegisterModuleComponents();
        window = RectTransform::CreateObject("Window");
        static_cast<RectTransform&>(window->transform()).sizeDelta = {540, 740};
        photo = RectTransform::CreateObject("Photo", &window->transform());
        image = photo->AddComponent<Image>();
        image->preserveAspect = true;
    }
    // The cast holds because SetUp creates the photo through RectTransform::CreateObject.
    RectTransform& PhotoRect() { return static_cast<RectTransform&>(photo->transform()); }

    Handle<GameObject> window, photo;
    Handle<Image> image;
};

// The photo is first scaled to fit inside the window, then enlarged until it covers the window or
// reaches limit times the fit, whichever comes first. For 1200 x 1600 the fit is 540 x 720 and
// covering needs a factor of 1.028, below 1.1, so it covers at 555 x 740. For 1600 x 1200 the fit
// is 540 x 405 and covering would need 1.83, so it stops at 1.1.
TEST_F(PhotoFramingTest, FitsThenEnlargesTowardCoveringByAtMostTheLimit) {
    struct Case {
        const char* what;
        int width, height;
        float limit;
        Vector2 size;  // in the 540 x 740 window
    };
    const Case cases[] = {
        {"3:4 portrait, close to the window: covers it", 1200, 1600, 1.1f, {555, 740}},
        {"9:16 portrait: whole height, 1.1 over the fit", 900, 1600, 1.1f, {0.5625f * 740 * 1.1f, 740 * 1.1f}},
        {"4:3 landscape: its width 1.1 over the fit", 1600, 1200, 1.1f, {540 * 1.1f, 405 * 1.1f}},
        {"4:3 landscape, limit 1: whole", 1600, 1200, 1.0f, {540, 405}},
        {"4:3 landscape, always cover", 1600, 1200, 100.0f, {740 * 4.0f / 3.0f, 740}},
        {"a limit below 1 counts as 1", 1600, 1200, 0.5f, {540, 405}},
    };
    auto framing = photo->AddComponent<PhotoFraming>();
    for (const Case& c : cases) {
        // One component serves all rows, so a changed limit or sprite must take effect within a
        // single frame.
        framing->coverLimit = c.limit;
        image->sprite = test::QuadrantSprite(c.width, c.height, 0x101010, 0x303030, 0x505050, 0x707070);
        engine.RunFrame();
        EXPECT_NEAR(PhotoRect().size().x, c.size.x, 0.5f) << c.what;
        EXPECT_NEAR(PhotoRect().size().y, c.size.y, 0.5f) << c.what;
    }
}

TEST_F(PhotoFramingTest, NoPhotoOrAnEmptyOneLeavesTheRectangleAlone) {
    PhotoRect().sizeDelta = {300, 300};
    photo->AddComponent<PhotoFraming>();
    engine.RunFrame();
    EXPECT_EQ(PhotoRect().size(), (Vector2{300, 300}));
    // A sprite without a picture has no shape to fit, so it counts like no sprite.
    image->sprite = std::make_shared<Sprite>();
    engine.RunFrame();
    EXPECT_EQ(PhotoRect().size(), (Vector2{300, 300}));
}

/// A slideshow shows a slot by activating it after the late updates: the slot's
/// first drawn frame is already framed and blurred.
TEST_F(PhotoFramingTest, ASlotShownLaterIsFramedAndBlurredBeforeItDraws) {
    const auto sharp = test::QuadrantSprite(160, 120, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000);
    window->SetActive(false);
    image->sprite = sharp;
    photo->AddComponent<PhotoFraming>();
    Handle<GameObject> backdrop = RectTransform::CreateObject("Backdrop", &window->transform());
    Handle<Image> soft = backdrop->AddComponent<Image>();
    soft->sprite = sharp;
    backdrop->AddComponent<BlurredBackdrop>();
    engine.RunFrame();
    // While the window is inactive the frame leaves the sharp sprite in place.
    EXPECT_EQ(soft->sprite, sharp);

    window->SetActive(true);
    // No frame has run since SetActive, so the framing and the blur must happen during activation
    // itself.
    EXPECT_NEAR(PhotoRect().size().x, 540 * 1.1f, 0.5f);
    ASSERT_NE(soft->sprite, sharp);
    EXPECT_EQ(soft->sprite->rect.Width(), sharp->rect.Width()) << "the copy draws where the photo would";
    const PixelBuffer& pixels = soft->sprite->texture->pixels();
    // Reads the first of four bytes of the middle pixel; equal shares of black and white average
    // about 128.
    const std::uint8_t centre = pixels.Row(pixels.height / 2)[pixels.width / 2 * 4];
    EXPECT_NEAR(centre, 128, 40) << "the quadrants' meeting point is a blend of black and white";

    // The same photo again keeps the copy; a new one is blurred anew.
    const auto copy = soft->sprite;
    soft->sprite = sharp;
    engine.RunFrame();
    // Compares pointers: the same source must give back the very same copy, not an equal one
    // blurred again.
    EXPECT_EQ(soft->sprite, copy);
    soft->sprite = test::QuadrantSprite(120, 160, 0x202020, 0x202020, 0x202020, 0x202020);
    engine.RunFrame();
    EXPECT_NE(soft->sprite, copy);
}

}  // namespace
}  // namespace pulsereel
