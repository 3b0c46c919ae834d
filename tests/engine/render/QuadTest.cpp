// Quads land on the pixels whose centres they cover, sample their textures
// exactly or bilinearly, and respect masks and draw order.
#include <gtest/gtest.h>

#include "RenderFixture.h"

namespace pulsereel::test {
namespace {

TEST(Quad, KnownColourLandsOnKnownPixels) {
    PixelScene s(8, 8);
    s.list.Add(s.Quad(2, 1, 5, 3, {1, 0, 0, 1}));
    const PixelBuffer& out = s.Render();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            EXPECT_EQ(At(out, x, y), (inside ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 0, 0})) << x << "," << y;
        }
}

TEST(Quad, EdgesFollowPixelCentres) {
    PixelScene s(8, 1);
    s.list.Add(s.Quad(1.4f, 0, 3.5f, 1));  // covers centres 1.5 and 2.5; 3.5 is the open edge
    const PixelBuffer& out = s.Render();
    EXPECT_EQ(At(out, 0, 0)[3], 0);
    EXPECT_EQ(At(out, 1, 0)[3], 255);
    EXPECT_EQ(At(out, 2, 0)[3], 255);
    EXPECT_EQ(At(out, 3, 0)[3], 0);
}

TEST(Quad, RotatedQuadIsClippedToThePicture) {
    PixelScene s(16, 16);
    QuadItem q;
    q.rect = {-20, -20, 20, 20};
    q.transform = Affine2D::TRS({8, 8}, 45.0f, {1, 1});
    s.list.Add(q);
    const PixelBuffer& out = s.Render();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(At(out, x, y)[3], 255);
}

TEST(Quad, TextureOneToOneIsExactAndStretchedIsBilinear) {
    auto tex = MakeTexture(2, 1, [](int x, int) { return x == 0 ? Pixel{0, 0, 0, 255} : Pixel{255, 255, 255, 255}; });
    PixelScene s(4, 2);
    QuadItem exact = s.Quad(0, 0, 2, 1);
    exact.texture = tex.get();
    QuadItem stretched = s.Quad(0, 1, 4, 2);
    stretched.texture = tex.get();
    s.list.Add(exact);
    s.list.Add(stretched);
    const PixelBuffer& out = s.Render();
    EXPECT_EQ(At(out, 0, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(At(out, 1, 0), (Pixel{255, 255, 255, 255}));
    // Texel centres sit at pixels 1 and 3 of the stretched row; outside them the edge clamps.
    EXPECT_EQ(At(out, 0, 1)[0], 0);
    EXPECT_EQ(At(out, 1, 1)[0], 64);
    EXPECT_EQ(At(out, 2, 1)[0], 191);
    EXPECT_EQ(At(out, 3, 1)[0], 255);
}

TEST(Quad, SpriteRectOfAReducedTextureSamplesOnlyThatRect) {
    // Reported 4x2, held at 2x1: each held texel stands for a 2x2 block.
    PixelBuffer reduced(2, 1);
    const std::uint8_t texels[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    std::copy(texels, texels + 8, reduced.rgba.begin());
    Texture tex(4, 2, std::move(reduced));
    PixelScene s(2, 2);
    QuadItem q = s.Quad(0, 0, 2, 2);
    q.texture = &tex;
    q.texRect = {2, 0, 4, 2};  // the right half: blue only, no bleeding from red
    s.list.Add(q);
    const PixelBuffer& out = s.Render();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(At(out, x, y), (Pixel{0, 0, 255, 255}));
}

TEST(Quad, MaskLimitsDrawingToItsRectangle) {
    PixelScene s(8, 8);
    QuadItem q = s.Quad(0, 0, 8, 8);
    q.clipped = true;
    q.clip = s.Rect(2, 2, 4, 6);
    s.list.Add(q);
    const PixelBuffer& out = s.Render();
    int drawn = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 4 && y >= 2 && y < 6;
            EXPECT_EQ(At(out, x, y)[3], inside ? 255 : 0);
            drawn += At(out, x, y)[3] ? 1 : 0;
        }
    EXPECT_EQ(drawn, 8);
}

TEST(Quad, SortingOrderThenHierarchyThenAddition) {
    PixelScene s(3, 1);
    auto item = [&](int x, int sorting, std::uint32_t hierarchy, Color c) {
        QuadItem q = s.Quad(static_cast<float>(x), 0, 3, 1, c);
        q.sortingOrder = sorting;
        q.hierarchyOrder = hierarchy;
        return q;
    };
    s.list.Add(item(0, 1, 0, {1, 0, 0, 1}));  // added first, drawn last of all: sorting order 1
    s.list.Add(item(1, 0, 5, {0, 1, 0, 1}));  // drawn after the blue one: deeper in the hierarchy
    s.list.Add(item(0, 0, 2, {0, 0, 1, 1}));
    s.list.Add(item(2, 0, 5, {1, 1, 1, 1}));  // same keys as green, added later: over it
    s.list.Add(item(0, 0, 2, {0, 0, 1, 0}));  // transparent: changes nothing
    const PixelBuffer& out = s.Render();
    EXPECT_EQ(At(out, 0, 0), (Pixel{255, 0, 0, 255}));
    s.list.quads[0].sortingOrder = -1;
    const PixelBuffer& again = s.Render();
    EXPECT_EQ(At(again, 0, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(At(again, 1, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(At(again, 2, 0), (Pixel{255, 255, 255, 255}));
}

TEST(Quad, DegenerateAndNonFiniteItemsDrawNothing) {
    PixelScene s(4, 4);
    QuadItem flat = s.Quad(0, 0, 4, 4);
    flat.transform = Affine2D::Scale(0, 1);
    QuadItem nan = s.Quad(0, 0, 4, 4);
    nan.transform.c = std::nanf("");
    QuadItem huge = s.Quad(0, 0, 4, 4);
    huge.transform = Affine2D::Scale(1e5f, 1e5f);
    s.list.Add(flat);
    s.list.Add(nan);
    s.list.Add(huge);
    const PixelBuffer& out = s.Render();
    // The huge quad covers everything; the others draw nothing and do not crash.
    EXPECT_EQ(At(out, 0, 0)[3], 255);
    s.list.quads.pop_back();
    s.list.entries.pop_back();
    const PixelBuffer& none = s.Render();
    for (std::uint8_t v : none.rgba) ASSERT_EQ(v, 0);
}

}  // namespace
}  // namespace pulsereel::test
