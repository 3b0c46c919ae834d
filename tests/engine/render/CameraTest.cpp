// Cameras: targets, clear flags, orthographic size, depth order, culling, and one
// camera's picture shown by several picture elements in the same frame.
#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"
#include "RenderFixture.h"

namespace pulsereel::test {
namespace {

// Renders small scenes on the CPU device and compares single pixels, which works because sizes and
// positions are chosen so that quad edges fall on pixel borders. Items go into a draw list, a
// camera picks and maps them, and the result is read from its target or from the screen. Refused
// operations are checked by their return value or unchanged state, and by counting matching log
// lines with this helper, which counts a line once however often the text occurs in it.
int Count(const LogCapture& log, std::string_view text) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

TEST(Camera, OrthographicSizeAndPositionMapTheWorld) {
    CpuRenderDevice device(1, 4, 4);
    RenderCamera camera;
    // The size is half the visible height, so 2 units span 4 pixels at half a unit each. The quad
    // from (10, 0) to (11, 1) starts at the centre and fills columns 2 and 3 of rows 0 and 1, with
    // row 0 at the top.
    camera.orthographicSize = 1.0f;  // the picture shows 2 x 2 world units around (10, 0)
    camera.position = {10, 0};
    DrawList list;
    QuadItem q;
    q.rect = {10, 0, 11, 1};  // the upper right quarter
    list.Add(q);
    device.Render(camera, list);  // no target: the screen
    const PixelBuffer& out = device.Screen().pixels();
    EXPECT_EQ(At(out, 3, 0), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(At(out, 2, 1), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(At(out, 1, 1), (Pixel{0, 0, 0, 255}));  // default clear: opaque black
    EXPECT_EQ(At(out, 3, 2), (Pixel{0, 0, 0, 255}));
}

TEST(Camera, ClearFlags) {
    PixelScene s(2, 1);
    s.camera.background = {0, 1, 0, 1};
    s.Render();
    EXPECT_EQ(At(s.target->pixels(), 0, 0), (Pixel{0, 255, 0, 255}));
    // Half alpha is 127.5, stored as 128, and red is multiplied by it: 1 * 0.5 also gives 128.
    s.camera.background = {1, 0, 0, 0.5f};
    s.Render();
    EXPECT_EQ(At(s.target->pixels(), 0, 0), (Pixel{128, 0, 0, 128}));  // stored premultiplied
    s.camera.clearFlags = CameraClear::DepthOnly;
    // Blue must not show up anywhere: with DepthOnly the colours of the previous render stay, and
    // just the new quad changes its pixel.
    s.camera.background = {0, 0, 1, 1};
    s.list.Add(s.Quad(1, 0, 2, 1, {1, 1, 1, 1}));
    s.Render();
    EXPECT_EQ(At(s.target->pixels(), 0, 0), (Pixel{128, 0, 0, 128}));  // kept
    EXPECT_EQ(At(s.target->pixels(), 1, 0), (Pixel{255, 255, 255, 255}));
}

TEST(Camera, CullingMaskSelectsLayers) {
    PixelScene s(3, 1);
    // Layers 0, 5 and 31 get columns 0, 1 and 2, so each pixel tells whether its layer was drawn.
    for (int layer : {0, 5, 31}) {
        QuadItem q = s.Quad(static_cast<float>(layer == 0 ? 0 : layer == 5 ? 1 : 2), 0,
                            static_cast<float>(layer == 0 ? 1 : layer == 5 ? 2 : 3), 1);
        q.layer = layer;
        s.list.Add(q);
    }
    QuadItem outOfRange = s.Quad(0, 0, 3, 1, {1, 0, 0, 1});
    // One past the last bit of a 32-bit mask. This red quad covers all three columns and comes
    // last in the list, so drawing it by mistake would spoil every check below.
    outOfRange.layer = 32;
    s.list.Add(outOfRange);
    s.camera.cullingMask = (1u << 5) | (1u << 31);
    const PixelBuffer& out = s.Render();
    EXPECT_EQ(At(out, 0, 0)[3], 0);
    EXPECT_EQ(At(out, 1, 0), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(At(out, 2, 0), (Pixel{255, 255, 255, 255}));
}

TEST(Camera, DepthOrdersCamerasAndAPictureShowsInFivePlaces) {
    CpuRenderDevice device(2, 50, 10);
    // The composition camera draws a 4x4 picture: red left half, blue right half.
    RenderCamera composition;
    composition.target = device.CreateRenderTarget(4, 4, 100);
    ASSERT_TRUE(composition.target);
    EXPECT_TRUE(composition.target->hasDepth());
    composition.orthographicSize = 2;
    composition.depth = -1;
    // Both cameras share one draw list, and the masks split it: layer 8 holds the halves, layer 5
    // the elements. Without the split the composition camera would also meet elements that show
    // its own target.
    composition.cullingMask = 1u << 8;
    DrawList list;
    QuadItem red;
    red.rect = {-2, -2, 0, 2};
    red.color = {1, 0, 0, 1};
    red.layer = 8;
    QuadItem blue = red;
    blue.rect = {0, -2, 2, 2};
    blue.color = {0, 0, 1, 1};
    list.Add(red);
    list.Add(blue);
    // The screen camera shows that picture in five picture elements on layer 5.
    RenderCamera screen;
    // Ten units of height on 10 pixels, centred on (25, 5), make one world unit one pixel with x
    // running from 0 to 50.
    screen.orthographicSize = 5;
    screen.position = {25, 5};
    screen.cullingMask = 1u << 5;
    for (int i = 0; i < 5; ++i) {
        QuadItem element;
        element.texture = composition.target->texture().get();
        // Each element is 8 wide with a gap of 1 on either side. The first spans 1 to 9, red up to
        // 5 and blue after it, so pixel 2 is red, pixel 7 blue and pixel 0 background.
        element.rect = {i * 10.0f + 1, 1, i * 10.0f + 9, 9};
        element.layer = 5;
        list.Add(element);
    }
    // Given screen first: depth, not the order given, decides.
    const RenderCamera* cameras[] = {&screen, &composition};
    device.RenderCameras(cameras, list);
    const PixelBuffer& out = device.ReadPixels(device.Screen());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(At(out, i * 10 + 2, 5), (Pixel{255, 0, 0, 255})) << i;
        EXPECT_EQ(At(out, i * 10 + 7, 5), (Pixel{0, 0, 255, 255})) << i;
        EXPECT_EQ(At(out, i * 10, 5), (Pixel{0, 0, 0, 255})) << i;
    }
    const PixelBuffer picture = device.ReadPixels(*composition.target);
    EXPECT_EQ(At(picture, 0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(At(picture, 3, 3), (Pixel{0, 0, 255, 255}));
}

TEST(Camera, APictureCannotShowItselfAndBadSizesAreRefused) {
    LogCapture log;
    PixelScene s(2, 2);
    QuadItem self = s.Quad(0, 0, 2, 2);
    self.texture = s.target->texture().get();
    s.list.Add(self);
    // Added twice so that the count below shows one warning for the render, not one per item.
    s.list.Add(self);
    s.Render();
    EXPECT_EQ(At(s.target->pixels(), 0, 0)[3], 0);
    EXPECT_EQ(Count(log, "cannot show itself"), 1);

    EXPECT_EQ(s.device.CreateRenderTarget(0, 10, 0), nullptr);
    // One side just past the limit is enough for a refusal, as is the zero width above, and each
    // logs its own line.
    EXPECT_EQ(s.device.CreateRenderTarget(10, RenderTarget::kMaxSide + 1, 0), nullptr);
    EXPECT_EQ(Count(log, "out of range"), 2);
    s.device.SetScreenSize(-5, 3);
    EXPECT_EQ(s.device.Screen().width(), 2);  // the old screen stays
    EXPECT_NE(s.device.CreateRenderTarget(1440, 2560, 24), nullptr);
}

}  // namespace
}  // namespace pulsereel::test
