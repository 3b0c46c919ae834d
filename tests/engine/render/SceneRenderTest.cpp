// The render step: cameras and sprite renderers as scene components.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRuntime.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineTest.h"

namespace pulsereel::test {
namespace {

// Fixture that draws through the running engine instead of calling the device: tests build cameras
// and sprites as scene objects, call engine.RunFrame(), then read the pixels of the shared target.
// The target's initializer needs the current RenderRuntime, which works because the EngineTest
// base is constructed before this class's members.
class SceneRenderTest : public EngineTest {
protected:
    RenderTargetPtr target = RenderRuntime::Current().device().CreateRenderTarget(20, 20, 0);

    /// A camera seeing 20 x 20 world units centred on the origin, one pixel each.
    Handle<Camera> MakeCamera(float depth, int mask = -1) {
        auto camera = GameObject::Create("camera")->AddComponent<Camera>();
        camera->targetTexture = target;
        // Half the visible height: 10 shows 20 units over the target's 20 rows.
        camera->orthographicSize = 10;
        camera->depth = depth;
        // The default -1 has every bit set, so no layer is filtered out.
        camera->cullingMask = mask;
        return camera;
    }
    /// A white square sprite of `side` world units tinted `color`.
    Handle<SpriteRenderer> MakeSquare(float side, Color color, int layer = 0) {
        auto object = GameObject::Create("square");
        object->layer = layer;
        auto renderer = object->AddComponent<SpriteRenderer>();
        auto sprite = std::make_shared<Sprite>(Sprite::FromTexture(MakeTexture(1, 1, [](int, int) { return Pixel{255, 255, 255, 255}; })));
        // One texel divided by 1/side texels per unit spans `side` units: side 10 gives 0.1, hence
        // 10 units. Side must not be zero.
        sprite->pixelsPerUnit = 1.0f / side;
        renderer->sprite = sprite;
        renderer->color = color;
        return renderer;
    }
};

TEST_F(SceneRenderTest, CameraDrawsTheSpritesItSeesIntoItsPictureEveryFrame) {
    MakeCamera(0);
    auto square = MakeSquare(10, {1, 0, 0, 1});
    engine.RunFrame();
    EXPECT_EQ(At(target->pixels(), 10, 10), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(At(target->pixels(), 1, 1), (Pixel{0, 0, 0, 255}));  // cleared to black outside
    // The square now spans world x -10..0 and y 0..10, which is columns and rows 0 to 9.
    square->transform().localPosition = {-5, 5, 0};               // up and to the left
    engine.RunFrame();
    EXPECT_EQ(At(target->pixels(), 5, 5), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(At(target->pixels(), 15, 15), (Pixel{0, 0, 0, 255}));
}

TEST_F(SceneRenderTest, NothingIsDrawnWhileDrawingIsOff) {
    MakeCamera(0);
    auto square = MakeSquare(10, {1, 0, 0, 1});
    engine.RunFrame();
    RenderRuntime::Current().SetDrawing(false);
    // A changed colour makes an unwanted redraw visible; with the same red, the check below would
    // pass either way.
    square->color = {0, 0, 1, 1};
    engine.RunFrame();
    EXPECT_EQ(At(target->pixels(), 10, 10), (Pixel{255, 0, 0, 255}));  // last frame's picture stays
    RenderRuntime::Current().SetDrawing(true);
    engine.RunFrame();
    EXPECT_EQ(At(target->pixels(), 10, 10), (Pixel{0, 0, 255, 255}));
}

TEST_F(SceneRenderTest, CullingMaskHidesLayersAndInactiveObjectsAreNotDrawn) {
    // Bit 3 alone is set, so only objects on layer 3 pass.
    MakeCamera(0, 1 << 3);
    MakeSquare(10, {1, 0, 0, 1}, 0);  // layer 0: not seen
    auto shown = MakeSquare(4, {0, 1, 0, 1}, 3);
    engine.RunFrame();
    EXPECT_EQ(At(target->pixels(), 10, 10), (Pixel{0, 255, 0, 255}));
    // Pixel 6,6 lies inside the red square (pixels 5 to 14) but outside the green one (8 to 11),
    // so black here proves red was skipped, not just covered.
    EXPECT_EQ(At(target->pixels(), 6, 6), (Pixel{0, 0, 0, 255}));
    shown->gameObject().SetActive(false);
    engine.RunFrame();
    EXPECT_EQ(At(target->pixels(), 10, 10), (Pixel{0, 0, 0, 255}));
}

TEST_F(SceneRenderTest, LaterObjectsAndHigherSortingDrawOnTop) {
    MakeCamera(0);
    auto below = MakeSquare(10, {1, 0, 0, 1});
    MakeSquare(10, {0, 0, 1, 1});
    engine.RunFrame();
    EXPECT_EQ(At(target->pixels(), 10, 10), (Pixel{0, 0, 255, 255}));  // hierarchy order
    // Both squares had equal sorting order, so creation order decided; a higher value now outranks
    // it.
    below->sortingOrder = 1;
    engine.RunFrame();
    EXPECT_EQ(At(target->pixels(), 10, 10), (Pixel{255, 0, 0, 255}));
}

TEST_F(SceneRenderTest, OwnMaterialIsACopyThatLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>("shared", nullptr);
    auto a = MakeSquare(1, Color::White());
    auto b = MakeSquare(1, Color::White());
    a->sharedMaterial = shared;
    b->sharedMaterial = shared;
    // Calling material() gives this renderer its own copy, which drawMaterial() then returns; b
    // never calls it and keeps the shared pointer.
    a->material().SetColor("_TintColor", {1, 0, 0, 1});
    EXPECT_EQ(a->drawMaterial()->GetColor("_TintColor"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(b->drawMaterial(), shared.get());
    EXPECT_FALSE(shared->HasColor("_TintColor"));
}

}  // namespace
}  // namespace pulsereel::test
