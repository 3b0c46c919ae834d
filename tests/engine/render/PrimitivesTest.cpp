// Line strips and soft glows.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/ShaderRegistry.h"

namespace pulsereel::test {
namespace {

TEST(Line, StripCoversItsWidthWithSoftEdgesAndNoDoubleBlendAtJoints) {
    PixelScene s(20, 20);
    LineStripItem line;
    line.points = {{2, 10}, {10, 10}, {10, 2}};  // world y up: an L turning down in the picture
    line.width = 3;
    line.color = {1, 1, 1, 0.5f};
    s.list.Add(line);
    const PixelBuffer& out = s.Render();
    EXPECT_EQ(At(out, 5, 10), (Pixel{128, 128, 128, 128}));  // on the line, picture row 10 = world y 9.5..10.5
    EXPECT_EQ(At(out, 5, 7)[3], 0);                         // beyond half the width and the soft pixel
    EXPECT_EQ(At(out, 5, 8), At(out, 5, 11));               // soft edges on both sides alike
    EXPECT_EQ(At(out, 10, 10), (Pixel{128, 128, 128, 128}));  // the joint is drawn once
    EXPECT_EQ(At(out, 10, 15), (Pixel{128, 128, 128, 128}));
    EXPECT_EQ(At(out, 15, 10)[3], 0);
    EXPECT_GT(At(out, 5, 11)[3], 0);  // soft edge
    EXPECT_LT(At(out, 5, 11)[3], 128);
}

TEST(Line, MaterialBlendAndDegenerateStrips) {
    Material additive("a", ShaderRegistry::BuiltIn().Find("Mobile/Particles/Additive"));
    PixelScene s(10, 4);
    s.camera.background = {0.2f, 0, 0, 1};
    LineStripItem line;
    line.points = {{0, 2}, {10, 2}};
    line.width = 2;
    line.material = &additive;
    s.list.Add(line);
    LineStripItem single;
    single.points = {{5, 2}};
    s.list.Add(single);
    LineStripItem nan;
    nan.points = {{0, 0}, {std::nanf(""), 1}};
    s.list.Add(nan);
    const PixelBuffer& out = s.Render();
    EXPECT_EQ(At(out, 5, 1), (Pixel{255, 255, 255, 255}));  // 51 + 255 saturates, alpha kept
}

TEST(Glow, AddsLightFadingToItsRadius) {
    PixelScene s(21, 21);
    s.camera.background = {0, 0, 0.2f, 1};
    GlowItem g;
    g.center = {10.5f, 10.5f};
    g.radius = 8;
    g.color = {1, 0.5f, 0, 1};
    g.intensity = 1;
    s.list.Add(g);
    const PixelBuffer& out = s.Render();
    EXPECT_EQ(At(out, 10, 10), (Pixel{255, 128, 51, 255}));
    EXPECT_LT(At(out, 14, 10)[0], 255);
    EXPECT_GT(At(out, 14, 10)[0], At(out, 16, 10)[0]);
    EXPECT_EQ(At(out, 19, 10), (Pixel{0, 0, 51, 255}));  // past the radius
    s.list.glows[0].intensity = 0.5f;
    EXPECT_EQ(At(s.Render(), 10, 10), (Pixel{128, 64, 51, 255}));
}

}  // namespace
}  // namespace pulsereel::test
