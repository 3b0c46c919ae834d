/*
 * Checks the conversion of RGBA pictures to planar YUV with halved chroma, on plain colours, on
 * block means at odd edges and on random bytes. The tests build a PixelBuffer, pass it through
 * ToPlanes, which lends plain vectors to the converter, and compare the bytes that come out. The
 * choice between vector and portable code is a static switch shared by the tests, so it has to be
 * set before converting, and the fixture turns vectors back on afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "engine/recorder/ColourConverter.h"
#include "engine/recorder/FfmpegSupport.h"

namespace pulsereel {
namespace {

struct Planes {
    std::vector<std::uint8_t> y, u, v;
};

Planes ToPlanes(const PixelBuffer& frame) {
    // Rounded up, so that an odd last column or row still gets a chroma sample: 37 x 3 pixels need
    // 19 x 2.
    const int cw = (frame.width + 1) / 2, ch = (frame.height + 1) / 2;
    Planes p{std::vector<std::uint8_t>(static_cast<std::size_t>(frame.width) * frame.height),
             std::vector<std::uint8_t>(static_cast<std::size_t>(cw) * ch),
             std::vector<std::uint8_t>(static_cast<std::size_t>(cw) * ch)};
    AVFrame picture{};
    // The AVFrame merely borrows these buffers and the vectors in p own them. Rows are packed
    // without padding, so the line sizes equal the plane widths.
    picture.data[0] = p.y.data(), picture.data[1] = p.u.data(), picture.data[2] = p.v.data();
    picture.linesize[0] = frame.width, picture.linesize[1] = picture.linesize[2] = cw;
    ColourConverter::ToI420(frame, picture);
    return p;
}

PixelBuffer Plain(int w, int h, std::uint32_t rgb) {
    PixelBuffer frame(w, h);
    for (std::size_t i = 0; i < frame.rgba.size(); i += 4) {
        frame.rgba[i] = rgb >> 16 & 0xFF, frame.rgba[i + 1] = rgb >> 8 & 0xFF, frame.rgba[i + 2] = rgb & 0xFF;
        frame.rgba[i + 3] = 255;
    }
    return frame;
}

class ColourConverterTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well, so a test that stops halfway does not leave the portable
    // path on for the next.
    void TearDown() override { ColourConverter::UseVectors(true); }
};

// BT.709 limited range, the values of the standard's formulas rounded; a width
// of 37 sends pixels down both the vector groups and the tail.
TEST_F(ColourConverterTest, PrimariesAndGreysLandOnTheStandardsValues) {
    struct Case {
        std::uint32_t rgb;
        int y, cb, cr;
    };
    const Case cases[] = {{0x000000, 16, 128, 128}, {0xFFFFFF, 235, 128, 128}, {0x808080, 126, 128, 128},
                          {0xFF0000, 63, 102, 240}, {0x00FF00, 173, 42, 26},   {0x0000FF, 32, 240, 118}};
    for (const bool vectors : {true, false}) {
        ColourConverter::UseVectors(vectors);
        for (const Case& c : cases) {
            const Planes p = ToPlanes(Plain(37, 3, c.rgb));
            SCOPED_TRACE(testing::Message() << std::hex << c.rgb << " vectors " << vectors);
            for (const std::uint8_t y : p.y) ASSERT_EQ(y, c.y);
            for (const std::uint8_t u : p.u) ASSERT_EQ(u, c.cb);
            for (const std::uint8_t v : p.v) ASSERT_EQ(v, c.cr);
        }
    }
}

// Chroma is the mean of each 2x2 block; on odd sides the edge pixels pair with themselves.
TEST_F(ColourConverterTest, ChromaIsTheBlockMeanAndOddEdgesRepeat) {
    PixelBuffer frame = Plain(3, 3, 0x0000FF);
    // Three bytes a pixel suffice because alpha is already 255. The block's other two pixels, in
    // row 1, stay blue.
    for (int x = 0; x < 2; ++x) std::fill_n(frame.Row(0) + x * 4, 3, 0xFF);  // two white pixels in the first block
    const Planes p = ToPlanes(frame);
    EXPECT_EQ(p.y[0], 235);
    EXPECT_EQ(p.y[2], 32);
    EXPECT_EQ(p.u[0], (240 + 128 + 1) / 2);  // half white, half blue
    EXPECT_EQ(p.u[1], 240);                  // the last column alone
    EXPECT_EQ(p.u[3], 240);                  // the last row alone
}

TEST_F(ColourConverterTest, VectorAndPortablePathsGiveTheSameBytes) {
    std::mt19937 random(29);
    // Odd and even sizes, down to a single pixel. The fixed random seed makes a mismatch
    // repeatable.
    for (const auto& [w, h] : {std::pair{720, 32}, std::pair{53, 17}, std::pair{16, 2}, std::pair{1, 1}}) {
        PixelBuffer frame(w, h);
        for (std::uint8_t& b : frame.rgba) b = static_cast<std::uint8_t>(random());
        ColourConverter::UseVectors(true);
        const Planes wide = ToPlanes(frame);
        ColourConverter::UseVectors(false);
        const Planes portable = ToPlanes(frame);
        EXPECT_EQ(wide.y, portable.y) << w << "x" << h;
        EXPECT_EQ(wide.u, portable.u) << w << "x" << h;
        EXPECT_EQ(wide.v, portable.v) << w << "x" << h;
    }
}

}  // namespace
}  // namespace pulsereel
