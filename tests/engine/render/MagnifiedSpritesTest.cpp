// Sprites drawn far larger than their texels take a cheaper sampling: on a table
// of frames it stays within 45 dB PSNR of the exact bilinear render, and gives
// the same bytes eight pixels at a time as four.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pulsereel::test
