// Sprites drawn far larger than their texels take a cheaper sampling: on a table
// of frames it stays within 45 dB PSNR of the exact bilinear render.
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

TEST(MagnifiedSprites, StayWithin45DecibelsOfTheExactRenderOnATableOfFrames) {
    Showcase showcase;
    Material lit{"lit", ShaderRegistry::BuiltIn().Find("Sprites/Lit")};
    struct Frame {
        float scale;  // world units across; the picture has 50 pixels per unit
        Vector2 at;
        const Material* material;
        Color tint;
    };
    const Frame frames[] = {
        {0.9f, {0.13f, 0.41f}, &showcase.soft, {1, 1, 1, 1}},         // 16 texels over 45 pixels
        {2.2f, {-0.37f, 0.05f}, &showcase.soft, {1, 0.7f, 0.4f, 1}},  // over 110
        {4.5f, {0.21f, -0.33f}, &showcase.additive, {1, 1, 1, 0.8f}},
        {3.0f, {0.02f, 0.6f}, nullptr, {0.9f, 0.9f, 1, 0.7f}},        // alpha blended
        {6.0f, {-0.9f, -1.1f}, &showcase.soft, {0.5f, 0.8f, 1, 1}},   // past the picture's edges
        {0.64f, {0.0f, 0.0f}, &lit, {1, 1, 1, 1}},                    // lit, exactly twice the size
    };
    for (const Frame& f : frames) {
        DrawList list;
        QuadItem background;
        background.texture = showcase.photo.get();
        background.rect = {-1.6f, -2.4f, 1.6f, 2.4f};
        list.Add(background);
        list.lights.push_back({{0.2f, 0.3f}, {1.0f, 0.8f, 0.6f, 1.0f}, 1.2f, 2.0f});
        for (int i = 0; i < 3; ++i) {  // overlapping, as bokeh are
            QuadItem sprite;
            sprite.texture = showcase.spark.get();
            sprite.material = f.material;
            sprite.color = f.tint;
            sprite.transform = Affine2D::TRS({f.at.x + 0.31f * i, f.at.y - 0.17f * i}, 0, {f.scale, f.scale});
            sprite.rect = {-0.5f, -0.5f, 0.5f, 0.5f};
            sprite.sortingOrder = 1;
            list.Add(sprite);
        }
        PixelBuffer pictures[2];
        for (const bool cheaper : {true, false}) {
            raster::UseMagnifiedSprites(cheaper);
            CpuRenderDevice device(2, 8, 8);
            RenderCamera camera = ShowcaseCamera(device.CreateRenderTarget(160, 240, 0));
            device.Render(camera, list);
            pictures[cheaper ? 0 : 1] = device.ReadPixels(*camera.target);
        }
        raster::UseMagnifiedSprites(true);
        const double psnr = Psnr(pictures[0], pictures[1]);
        EXPECT_GE(psnr, 45.0) << "scale " << f.scale;
        EXPECT_TRUE(pictures[0].rgba != pictures[1].rgba) << "scale " << f.scale << ": the cheaper path is not taken";
    }
}

}  // namespace
}  // namespace pulsereel::test
