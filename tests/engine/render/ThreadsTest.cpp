// The same frame is identical whatever the number of render threads and
// whichever vector width draws it.
#include <gtest/gtest.h>

#include "Showcase.h"
#include "engine/render/CpuRaster.h"

namespace pulsereel::test {
namespace {

TEST(Threads, SameFrameWithOneAndFourThreadsIsIdentical) {
    Showcase showcase;
    ASSERT_TRUE(showcase.font);
    DrawList list;
    showcase.Fill(list);
    PixelBuffer pictures[3];
    const int threadCounts[3] = {1, 4, 3};
    // 200 x 300 is not a whole number of tiles: partial tiles at the edges too.
    for (int i = 0; i < 3; ++i) {
        CpuRenderDevice device(threadCounts[i], 8, 8);
        ASSERT_EQ(device.threads(), threadCounts[i]);
        RenderCamera camera = ShowcaseCamera(device.CreateRenderTarget(200, 300, 0));
        device.Render(camera, list);
        pictures[i] = device.ReadPixels(*camera.target);
    }
    EXPECT_TRUE(pictures[0].rgba == pictures[1].rgba);
    EXPECT_TRUE(pictures[0].rgba == pictures[2].rgba);
    // And it is not a blank picture.
    EXPECT_GT(std::count_if(pictures[0].rgba.begin(), pictures[0].rgba.end(), [](std::uint8_t v) { return v > 128; }), 10000);
}

TEST(Threads, WideAndNarrowVectorsDrawTheSameFrame) {
    Showcase showcase;
    ASSERT_TRUE(showcase.font);
    DrawList scene, particles, lit;  // the particles alone too: their blend shows in alpha
    showcase.Fill(scene);
    for (const QuadItem& q : scene.quads)
        if (q.material == &showcase.additive) particles.Add(q);
    ASSERT_FALSE(particles.quads.empty());
    // Lit and glowing: lights and glows of rows that end in groups of eight, four and single pixels.
    Material litMaterial{"lit", ShaderRegistry::BuiltIn().Find("Sprites/Lit")};
    showcase.Fill(lit);
    for (QuadItem& q : lit.quads) q.material = &litMaterial;
    lit.lights.push_back({{-0.8f, 0.9f}, {1.0f, 0.8f, 0.5f, 1.0f}, 1.5f, 1.3f});
    lit.lights.push_back({{0.7f, -1.2f}, {0.3f, 0.6f, 1.0f, 1.0f}, 2.5f, 0.8f});
    lit.ambient = {0.3f, 0.3f, 0.35f, 1.0f};
    GlowItem glow;
    glow.center = {0.2f, 0.4f};
    glow.radius = 0.9f;
    glow.color = {1.0f, 0.7f, 0.3f, 1.0f};
    glow.intensity = 1.4f;
    glow.sortingOrder = 100;
    lit.Add(glow);
    for (const DrawList* list : {&scene, &particles, &lit}) {
        PixelBuffer pictures[2];
        for (int wide = 0; wide < 2; ++wide) {
            raster::UseWideVectors(wide == 1);
            CpuRenderDevice device(2, 8, 8);
            RenderCamera camera = ShowcaseCamera(device.CreateRenderTarget(203, 301, 0));
            camera.background = {0, 0, 0, 0};
            device.Render(camera, *list);
            pictures[wide] = device.ReadPixels(*camera.target);
        }
        raster::UseWideVectors(true);
        EXPECT_TRUE(pictures[0].rgba == pictures[1].rgba);
    }
}

}  // namespace
}  // namespace pulsereel::test
