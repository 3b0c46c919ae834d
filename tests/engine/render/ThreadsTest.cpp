// The same frame is identical whatever the number of render threads.
#include <gtest/gtest.h>

#include "Showcase.h"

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

}  // namespace
}  // namespace pulsereel::test
