// Sprites drawn far larger than their texels, and glows far wider than a pixel,
// take cheaper paths: on tables of frames they stay within 45 dB PSNR of the
// exact render, and give the same bytes eight pixels at a time as four.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Showcase.h"
#include "engine/render/CpuRaster.h"

namespace pulsereel::test {
namespace {

double Psnr(const PixelBuffer& a, const PixelBuffer& b) {
    double squared = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) {
        const double d = static_cast<double>(a.rgba[i]) - static_cast<double>(b.rgba[i]);
        squared += d * d;
    }
    const double mse = squared / static_cast<double>(a.rgba.size());
    return mse == 0 ? INFINITY : 10.0 * std::log10(255.0 * 255.0 / mse);
}

struct SpriteFrame {
    float scale;  // world units across; the picture has 50 pixels per unit (negative: mirrored)
    Vector2 at;
    const Material* material;
    Color tint;
};

// Three overlapping sprites (as bokeh are) over a lit photo.
PixelBuffer RenderFrame(const Showcase& showcase, const SpriteFrame& f) {
    DrawList list;
    QuadItem background;
    background.texture = showcase.photo.get();
    background.rect = {-1.6f, -2.4f, 1.6f, 2.4f};
    list.Add(background);
    list.lights.push_back({{0.2f, 0.3f}, {1.0f, 0.8f, 0.6f, 1.0f}, 1.2f, 2.0f});
    for (int i = 0; i < 3; ++i) {
        QuadItem sprite;
        sprite.texture = showcase.spark.get();
        sprite.material = f.material;
        sprite.color = f.tint;
        sprite.transform = Affine2D::TRS({f.at.x + 0.31f * i, f.at.y - 0.17f * i}, 0, {f.scale, std::fabs(f.scale)});
        sprite.rect = {-0.5f, -0.5f, 0.5f, 0.5f};
        sprite.sortingOrder = 1;
        list.Add(sprite);
    }
    CpuRenderDevice device(2, 8, 8);
    RenderCamera camera = ShowcaseCamera(device.CreateRenderTarget(160, 240, 0));
    device.Render(camera, list);
    return device.ReadPixels(*camera.target);
}

TEST(MagnifiedSprites, StayWithin45DecibelsOfTheExactRenderAndMatchWithEitherVectorWidth) {
    Showcase showcase;
    Material lit{"lit", ShaderRegistry::BuiltIn().Find("Sprites/Lit")};
    const SpriteFrame frames[] = {
        {0.9f, {0.13f, 0.41f}, &showcase.soft, {1, 1, 1, 1}},         // 16 texels over 45 pixels
        {2.2f, {-0.37f, 0.05f}, &showcase.soft, {1, 0.7f, 0.4f, 1}},  // over 110
        {4.5f, {0.21f, -0.33f}, &showcase.additive, {1, 1, 1, 0.8f}},
        {3.0f, {0.02f, 0.6f}, nullptr, {0.9f, 0.9f, 1, 0.7f}},        // alpha blended
        {6.0f, {-0.9f, -1.1f}, &showcase.soft, {0.5f, 0.8f, 1, 1}},   // past the picture's edges
        {-2.7f, {0.4f, 0.2f}, &showcase.soft, {1, 1, 1, 1}},          // mirrored
        {0.64f, {0.0f, 0.0f}, &lit, {1, 1, 1, 1}},                    // lit, exactly twice the size
    };
    for (const SpriteFrame& f : frames) {
        raster::UseMagnifiedSprites(false);
        const PixelBuffer exact = RenderFrame(showcase, f);
        raster::UseMagnifiedSprites(true);
        const PixelBuffer cheaper = RenderFrame(showcase, f);
        raster::UseWideVectors(false);
        const PixelBuffer narrow = RenderFrame(showcase, f);
        raster::UseWideVectors(true);
        const double psnr = Psnr(cheaper, exact);
        EXPECT_GE(psnr, 45.0) << "scale " << f.scale;
        EXPECT_TRUE(cheaper.rgba != exact.rgba) << "scale " << f.scale << ": the cheaper path is not taken";
        EXPECT_TRUE(cheaper.rgba == narrow.rgba) << "scale " << f.scale << ": eight and four pixels at a time differ";
    }
}

int LargestChannelDifference(const PixelBuffer& a, const PixelBuffer& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) largest = std::max(largest, std::abs(a.rgba[i] - b.rgba[i]));
    return largest;
}

struct GlowFrame {
    float radius;  // world units; 50 pixels a unit
    Vector2 at;
    Color color;
    float intensity;
    bool halved;  // wide and smooth enough for the half-size grid
};

// Two glows of one kind, as a theme's lights overlap, over a photo.
PixelBuffer RenderGlowFrame(const Showcase& showcase, const GlowFrame& f, int threads) {
    DrawList list;
    QuadItem background;
    background.texture = showcase.photo.get();
    background.rect = {-1.6f, -2.4f, 1.6f, 2.4f};
    list.Add(background);
    for (int i = 0; i < 2; ++i) {
        GlowItem g;
        g.center = {f.at.x - 0.43f * i, f.at.y + 0.71f * i};
        g.radius = f.radius * (1.0f - 0.3f * i);
        g.color = f.color;
        g.intensity = f.intensity;
        g.sortingOrder = 1;
        list.Add(g);
    }
    CpuRenderDevice device(threads, 8, 8);
    RenderCamera camera = ShowcaseCamera(device.CreateRenderTarget(160, 240, 0));
    device.Render(camera, list);
    return device.ReadPixels(*camera.target);
}

TEST(HalfResolutionGlows, OnlyWideSmoothGlowsLeaveTheExactRenderAndStayWithin45Decibels) {
    Showcase showcase;
    const GlowFrame frames[] = {
        {20.0f, {0.3f, 1.0f}, {1, 0.8f, 0.6f, 1}, 0.3f, true},   // screen-sized, as a theme's lights
        {4.0f, {-0.7f, 0.2f}, {1, 1, 1, 1}, 1.0f, true},          // its rim crosses the picture
        {2.0f, {0.5f, -1.3f}, {0.4f, 0.7f, 1, 1}, 1.0f, true},     // 100 pixels, white-blue
        {9.0f, {0.0f, 0.0f}, {1, 0.5f, 0.2f, 0.6f}, 8.0f, true},   // bright enough to saturate the middle
        {1.0f, {0.1f, 0.4f}, {1, 1, 1, 1}, 1.0f, false},          // 50 pixels: bends too fast
        {3.0f, {0.2f, 0.2f}, {1, 1, 1, 1}, 16.0f, false},         // wide but too bright for its width
        {0.6f, {-0.4f, 1.1f}, {1, 0.9f, 0.3f, 1}, 0.5f, false},
    };
    for (const GlowFrame& f : frames) {
        raster::UseHalfResolutionGlows(false);
        const PixelBuffer exact = RenderGlowFrame(showcase, f, 1);
        raster::UseHalfResolutionGlows(true);
        const PixelBuffer cheaper = RenderGlowFrame(showcase, f, 1);
        raster::UseWideVectors(false);
        const PixelBuffer narrow = RenderGlowFrame(showcase, f, 3);
        raster::UseWideVectors(true);
        EXPECT_EQ(cheaper.rgba != exact.rgba, f.halved) << "radius " << f.radius << ": the half-size grid's use";
        EXPECT_GE(Psnr(cheaper, exact), 45.0) << "radius " << f.radius;
        EXPECT_LE(LargestChannelDifference(cheaper, exact), 2) << "radius " << f.radius;
        EXPECT_TRUE(cheaper.rgba == narrow.rgba) << "radius " << f.radius << ": vector widths or strips differ";
    }
}

}  // namespace
}  // namespace pulsereel::test
