// PNG snapshots: round trip with premultiplication, complete files only, bad input refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "engine/render/PngFile.h"
#include "tests/support/LogCapture.h"

namespace pulsereel::test {
namespace {

std::filesystem::path TempDir() {
    auto dir = std::filesystem::temp_directory_path() / ("pulsereel_png_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(Png, RoundTripKeepsOpaqueExactlyAndPremultipliesTranslucent) {
    const auto dir = TempDir();
    auto tex = MakeTexture(3, 2, [](int x, int y) {
        return x == 0 ? Pixel{10, 200, 30, 255} : x == 1 ? Pixel{64, 32, 0, 128} : Pixel{0, 0, 0, y == 0 ? 0 : 1};
    });
    const std::string path = (dir / "snap.png").string();
    ASSERT_TRUE(SavePng(tex->pixels(), path));
    EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
    const auto back = LoadPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(At(*back, 0, 0), (Pixel{10, 200, 30, 255}));
    EXPECT_EQ(At(*back, 1, 0), (Pixel{64, 32, 0, 128}));
    EXPECT_EQ(At(*back, 2, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(Unpremultiplied(tex->pixels()).Row(0)[4], 128);  // 64 of 128 alpha is half intensity
    std::filesystem::remove_all(dir);
}

TEST(Png, DamagedOrHugeInputIsRefusedAndFailedWritesLeaveNoFile) {
    LogCapture log;
    const auto dir = TempDir();
    EXPECT_FALSE(LoadPng((dir / "missing.png").string()));
    const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(DecodePng(junk));
    // A valid header that announces 100000 x 100000 pixels.
    PixelBuffer small(2, 2);
    ASSERT_TRUE(SavePng(small, (dir / "small.png").string()));
    std::fstream f(dir / "small.png", std::ios::in | std::ios::out | std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
    const std::uint8_t big[8] = {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0};
    std::copy(big, big + 8, bytes.begin() + 16);
    EXPECT_FALSE(DecodePng({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
    // Cut short after the header.
    EXPECT_FALSE(DecodePng({reinterpret_cast<const std::uint8_t*>(bytes.data()), 40}));
    EXPECT_FALSE(SavePng(small, (dir / "no_such_dir" / "x.png").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "no_such_dir"));
    EXPECT_FALSE(SavePng(PixelBuffer{}, (dir / "empty.png").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
    EXPECT_GE(log.Lines().size(), 5u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pulsereel::test
