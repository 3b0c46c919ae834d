// PNG snapshots: round trip with premultiplication, complete files only.
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderFixture.h"
#include "engine/render/PngFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace pulsereel::test {
namespace {

// Each texel column exercises one case: opaque, half transparent, and nearly or fully transparent.
// Saving divides colour by alpha and reading multiplies it back, so 64 at alpha 128 is stored as
// 128 and returns as 64.
TEST(Png, RoundTripKeepsOpaqueExactlyAndPremultipliesTranslucent) {
    const TempDir dir;
    auto tex = MakeTexture(3, 2, [](int x, int y) {
        return x == 0 ? Pixel{10, 200, 30, 255} : x == 1 ? Pixel{64, 32, 0, 128} : Pixel{0, 0, 0, y == 0 ? 0 : 1};
    });
    const std::string path = (dir / "snap.png").string();
    ASSERT_TRUE(SavePng(tex->pixels(), path));
    // A leftover under the temporary name would mean the finished picture was not moved into
    // place.
    EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
    const auto back = ReadPicture(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(At(*back, 0, 0), (Pixel{10, 200, 30, 255}));
    EXPECT_EQ(At(*back, 1, 0), (Pixel{64, 32, 0, 128}));
    EXPECT_EQ(At(*back, 2, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(Unpremultiplied(tex->pixels()).Row(0)[4], 128);  // 64 of 128 alpha is half intensity
}

// Covers two failures: a missing directory, which saving must not create, and a picture without
// pixels.
TEST(Png, FailedWritesLeaveNoFile) {
    LogCapture log;
    const TempDir dir;
    PixelBuffer small(2, 2);
    EXPECT_FALSE(SavePng(small, (dir / "no_such_dir" / "x.png").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "no_such_dir"));
    EXPECT_FALSE(SavePng(PixelBuffer{}, (dir / "empty.png").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
    // Counts lines over both failures together, so the capture has to exist before the first save.
    EXPECT_GE(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace pulsereel::test
