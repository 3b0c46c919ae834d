// Quads land on the pixels whose centres they cover, sample their textures
// exactly or bilinearly, and respect masks and draw order.
#include <gtest/gtest.h>

#include <algorithm>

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

// Turned and scaled quads sample like a plain bilinear filter clamped to the
// sprite rectangle, at their clamped edges too, whichever way the texels are
// read. Weights are 8-bit and each of the two passes rounds: within 3 steps.
TEST(Quad, TurnedAndScaledSamplingMatchesClampedBilinear) {
    auto tex = MakeTexture(5, 4, [](int x, int y) {
        const int h = (x * 73 + y * 151) * 2654435761u >> 8;
        return Pixel{h & 255, (h >> 8) & 255, (h >> 16) & 255, 255};
    });
    struct Case {
        RectF texRect;  // empty: the whole texture
        float degrees, width, height;
    };
    const Case cases[] = {
        {{}, 0, 20, 16},    {{}, 30, 30, 22},  {{}, -120, 9, 7},  {{}, 10, 4, 3},
        {{1, 1, 2, 3}, 15, 12, 12},  // one texel wide: every position clamps onto the same column
        {{3, 2, 5, 4}, 200, 14, 10},  // the last column and row of the texture
    };
    constexpr int kSide = 48;
    for (const Case& c : cases) {
        PixelScene s(kSide, kSide);
        QuadItem q;
        q.texture = tex.get();
        q.texRect = c.texRect;
        q.rect = {-c.width / 2, -c.height / 2, c.width / 2, c.height / 2};
        q.transform = Affine2D::TRS({kSide / 2.0f, kSide / 2.0f}, c.degrees, {1, 1});
        s.list.Add(q);
        const PixelBuffer& out = s.Render();
        const RectF t = c.texRect.Empty() ? RectF{0, 0, 5, 4} : c.texRect;
        const Affine2D toLocal = q.transform.Inverse();
        int checked = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const Vector2 local = toLocal.Apply({x + 0.5f, kSide - (y + 0.5f)});
                const double u = (local.x - q.rect.xMin) / c.width, v = (q.rect.yMax - local.y) / c.height;
                if (u < -0.02 || u > 1.02 || v < -0.02 || v > 1.02) {
                    EXPECT_EQ(At(out, x, y)[3], 0) << x << "," << y;
                    continue;
                }
                if (u < 0.02 || u > 0.98 || v < 0.02 || v > 0.98) continue;  // on the edge: either way
                const double sx = std::clamp(t.xMin + u * t.Width() - 0.5, double(t.xMin), t.xMax - 1.0);
                const double sy = std::clamp(t.yMin + v * t.Height() - 0.5, double(t.yMin), t.yMax - 1.0);
                const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
                const int x1 = std::min(x0 + 1, static_cast<int>(t.xMax) - 1);
                const int y1 = std::min(y0 + 1, static_cast<int>(t.yMax) - 1);
                const double fx = sx - x0, fy = sy - y0;
                const PixelBuffer& texels = tex->pixels();
                for (int ch = 0; ch < 4; ++ch) {
                    auto texel = [&](int tx, int ty) { return double(At(texels, tx, ty)[ch]); };
                    const double top = texel(x0, y0) * (1 - fx) + texel(x1, y0) * fx;
                    const double bottom = texel(x0, y1) * (1 - fx) + texel(x1, y1) * fx;
                    EXPECT_NEAR(At(out, x, y)[ch], top * (1 - fy) + bottom * fy, 3.0)
                        << c.degrees << " degrees, pixel " << x << "," << y << " channel " << ch;
                }
                ++checked;
            }
        EXPECT_GT(checked, c.width * c.height / 2) << c.degrees;
    }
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

// Items wholly under an opaque photo are skipped; the picture must be the same as
// if they had been drawn, and anything the photo does not hide must still show.
TEST(Quad, WhatAnOpaquePhotoHidesIsSkippedWithoutChangingThePicture) {
    auto photo = MakeTexture(4, 4, [](int x, int y) { return Pixel{40 * x, 50 * y, 90, 255}; });
    photo->opaque = true;
    struct Case {
        const char* name;
        float x1;      // right edge of the photo
        float alpha;   // the photo's tint alpha
        bool hidden;   // the red underneath is wholly hidden
    };
    for (const Case c : {Case{"covering", 32, 1.0f, true}, Case{"half", 16, 1.0f, false}, Case{"translucent", 32, 0.5f, false}}) {
        const auto render = [&](bool withRed) {
            PixelScene s(32, 40, 2);
            if (withRed) s.list.Add(s.Quad(0, 0, 32, 40, {1, 0, 0, 1}));
            QuadItem cover = s.Quad(0, 0, c.x1, 40, {1, 1, 1, c.alpha});
            cover.texture = photo.get();
            s.list.Add(cover);
            return s.Render();
        };
        const PixelBuffer withRed = render(true), alone = render(false);
        EXPECT_EQ(withRed.rgba == alone.rgba, c.hidden) << c.name;
        if (!c.hidden) {
            EXPECT_GT(At(withRed, 31, 39)[0], 0) << c.name;
        }
    }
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
