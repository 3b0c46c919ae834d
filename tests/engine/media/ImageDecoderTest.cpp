/*
 * Checks the decoding of JPEG and PNG bytes into upright, premultiplied RGBA textures. Pictures
 * with four coloured corners are encoded in memory, stored the way each EXIF orientation would
 * have them, and must all decode to the same upright picture. Given an output size, the decoder
 * may keep fewer pixels, but the texture still reports the full size. Broken or oversized input
 * must give an error text and no texture, without first allocating memory for the size it claims.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "engine/media/ImageDecoder.h"
#include "tests/engine/media/LargestAllocation.h"
#include "tests/support/ImageFixtures.h"

namespace pulsereel {
namespace {

using test::Quadrants;

// Colours are written as 0xRRGGBB; ExpectQuadrant takes them apart in that order.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
// The upright picture every orientation case must show: landscape, four distinct corners.
constexpr int kUprightWidth = 64;
// Width and height differ so that a missing quarter turn shows up in the size as well as in the
// colours.
constexpr int kUprightHeight = 32;
// The corners go top-left, top-right, bottom-left, bottom-right, the order that ExpectUpright
// relies on.
constexpr Quadrants kUpright{kRed, kGreen, kBlue, kWhite};

/// Colour of the quadrant centre of a decoded picture; JPEG rounding is allowed for.
void ExpectQuadrant(const PixelBuffer& pixels, bool right, bool bottom, std::uint32_t rgb, const char* which) {
    // For a 64x32 picture the sample points are x = 16 or 48 and y = 8 or 24, far from the edges
    // where JPEG mixes neighbouring colours.
    const int x = pixels.width / 4 + (right ? pixels.width / 2 : 0);
    const int y = pixels.height / 4 + (bottom ? pixels.height / 2 : 0);
    const std::uint8_t* pixel = pixels.Row(y) + x * 4;
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(pixel[c], static_cast<int>(rgb >> (16 - 8 * c) & 0xFF), 12) << which << " channel " << c;
    EXPECT_EQ(pixel[3], 255) << which;
}

// Works at any size, since the sample points follow from the buffer, so reduced copies can be
// checked with it too.
void ExpectUpright(const PixelBuffer& pixels) {
    ExpectQuadrant(pixels, false, false, kRed, "top-left");
    ExpectQuadrant(pixels, true, false, kGreen, "top-right");
    ExpectQuadrant(pixels, false, true, kBlue, "bottom-left");
    ExpectQuadrant(pixels, true, true, kWhite, "bottom-right");
}

struct OrientationCase {
    int orientation;
    Quadrants stored;  ///< how the camera stored the upright picture
};

// Written out from what each EXIF orientation means, not from the decoder's mapping.
constexpr std::array<OrientationCase, 8> kOrientations = {{
    {1, {kRed, kGreen, kBlue, kWhite}},   // as shown
    {2, {kGreen, kRed, kWhite, kBlue}},   // mirrored left-right
    {3, {kWhite, kBlue, kGreen, kRed}},   // upside down
    {4, {kBlue, kWhite, kRed, kGreen}},   // mirrored top-bottom
    {5, {kRed, kBlue, kGreen, kWhite}},   // transposed
    {6, {kGreen, kWhite, kRed, kBlue}},   // turned a quarter left: shown turned right
    {7, {kWhite, kGreen, kBlue, kRed}},   // transversed
    {8, {kBlue, kRed, kWhite, kGreen}},   // turned a quarter right: shown turned left
}};

PixelBuffer StoredPicture(const OrientationCase& c, int scale = 1) {
    // Orientations 5 to 8 swap the axes, so their stored picture is 32x64 for an upright 64x32.
    const bool swap = c.orientation >= 5;
    return test::QuadrantPicture((swap ? kUprightHeight : kUprightWidth) * scale,
                                 (swap ? kUprightWidth : kUprightHeight) * scale, c.stored);
}

TEST(ImageDecoder, EveryExifOrientationShowsTheSameUprightPicture) {
    for (const OrientationCase& c : kOrientations) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE("orientation " + std::to_string(c.orientation) + (bigEndian ? " big-endian" : ""));
            const auto jpeg = test::EncodeJpeg(StoredPicture(c), {.exifOrientation = c.orientation, .bigEndianExif = bigEndian});
            const DecodedImage image = DecodeImage(jpeg);
            ASSERT_TRUE(image.texture) << image.error;
            EXPECT_EQ(image.texture->width(), kUprightWidth);
            EXPECT_EQ(image.texture->height(), kUprightHeight);
            // With no output size given, the pixels are kept at full size, so both widths agree.
            EXPECT_EQ(image.texture->pixels().width, kUprightWidth);
            ExpectUpright(image.texture->pixels());
        }
    }
}

TEST(ImageDecoder, PngEXifOrientationIsAppliedToo) {
    // The table starts at orientation 1, so index 5 holds orientation 6.
    const OrientationCase& turned = kOrientations[5];
    const DecodedImage image = DecodeImage(test::EncodePng(StoredPicture(turned), {.exifOrientation = 6}));
    ASSERT_TRUE(image.texture) << image.error;
    EXPECT_EQ(image.texture->width(), kUprightWidth);
    ExpectUpright(image.texture->pixels());
}

// The copy keeps the picture's aspect and is just large enough to cover the output. For 1024x512
// and a 128x128 output the height needs 128/512 = 1/4, which gives 256x128. A largest enlargement
// can lower that: a 100x300 output would need 600x300 to be covered, but the picture fits it at
// 100x50, and twice that is 200x100.
TEST(ImageDecoder, ReducedCopyCoversTheOutputAndKeepsTheReportedSize) {
    struct Case {
        // Output and expected sizes are meant after turning. For orientation 6 an upright 512x256
        // copy is 256x512 as stored.
        int orientation;
        int outputWidth, outputHeight;          // upright output
        int pixelsWidth, pixelsHeight;          // expected upright reduced copy
        int jpegWidth = 0, jpegHeight = 0;      // JPEG: the DCT scale n/8 that covers it, when that differs
        float largestEnlargement = 0;           // 0: the copy covers the output
    };
    // Stored pictures are 16x the fixture: 1024x512 upright.
    const Case cases[] = {
        {1, 256, 128, 256, 128},         // same aspect: exactly the output
        {1, 128, 128, 256, 128},         // square output: the height decides, the width overhangs
        {6, 128, 256, 512, 256},         // turned photo, portrait output: reduced before turning
        {8, 256, 64, 256, 128},          // width decides
        {1, 200, 100, 200, 100, 256, 128},
        {6, 300, 300, 600, 300, 640, 320},
        {1, 4096, 4096, 1024, 512},      // never enlarged
        {3, 0, 0, 1024, 512},            // no output given: full size
        // Drawn at most twice its fitted size: a wide photo in a tall output stops short of covering.
        {1, 128, 256, 256, 128, 0, 0, 2.0f},
        {6, 128, 256, 256, 128, 0, 0, 2.0f},
        {1, 100, 300, 200, 100, 256, 128, 2.0f},
        {1, 256, 128, 256, 128, 0, 0, 2.0f},   // covering needs less than the enlargement
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation) + " output " + std::to_string(c.outputWidth) + "x" +
                     std::to_string(c.outputHeight));
        const OrientationCase& stored = kOrientations[c.orientation - 1];
        for (bool png : {false, true}) {
            const auto bytes = png ? test::EncodePng(StoredPicture(stored, 16), {.exifOrientation = c.orientation})
                                   : test::EncodeJpeg(StoredPicture(stored, 16), {.exifOrientation = c.orientation});
            const DecodedImage image = DecodeImage(bytes, {c.outputWidth, c.outputHeight, c.largestEnlargement});
            ASSERT_TRUE(image.texture) << image.error;
            // width() and height() give the size of the original picture, however few pixels were
            // kept.
            EXPECT_EQ(image.texture->width(), 1024);
            EXPECT_EQ(image.texture->height(), 512);
            // JPEG shrinks in steps of n/8 while decoding, so it may stay larger than asked. A
            // 200x100 copy needs about 1.6/8 and gets 2/8, which is 256x128; 600x300 needs about
            // 4.7/8 and gets 5/8, which is 640x320. PNG hits the exact size.
            const bool dctScaled = !png && c.jpegWidth != 0;
            EXPECT_EQ(image.texture->pixels().width, dctScaled ? c.jpegWidth : c.pixelsWidth) << (png ? "PNG" : "JPEG");
            EXPECT_EQ(image.texture->pixels().height, dctScaled ? c.jpegHeight : c.pixelsHeight) << (png ? "PNG" : "JPEG");
            ExpectUpright(image.texture->pixels());
        }
    }
}

TEST(ImageDecoder, ReductionAveragesPixels) {
    // Fine black and white stripes shrink to mid grey, not to one of the two.
    PixelBuffer stripes(64, 64);
    // Even columns are white and odd ones black, and alpha is 255 throughout.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int c = 0; c < 4; ++c) stripes.Row(y)[x * 4 + c] = c == 3 || x % 2 == 0 ? 255 : 0;
    // Each output pixel covers 8x8 stored ones, half white and half black, so the mean is 127.5.
    // Picking single pixels would give 0 or 255 instead.
    const DecodedImage image = DecodeImage(test::EncodePng(stripes), {8, 8});
    ASSERT_TRUE(image.texture) << image.error;
    ASSERT_EQ(image.texture->pixels().width, 8);
    EXPECT_NEAR(image.texture->pixels().Row(4)[4 * 4], 128, 1);
}

TEST(ImageDecoder, PngVariantsArePremultipliedRgba) {
    PixelBuffer straight(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* p = straight.Row(y) + x * 4;
            // The left half is half transparent and the right half opaque, so one picture covers
            // both cases.
            p[0] = 200, p[1] = 100, p[2] = 50, p[3] = static_cast<std::uint8_t>(x < 8 ? 128 : 255);
        }
    }
    struct Case {
        const char* name;
        test::PngOptions options;
        // Premultiplying scales each colour by 128/255, so 200, 100, 50 become about 100, 50, 25.
        // The grey picture carries no alpha, so its pixel stays at full strength here.
        std::array<int, 4> halfAlpha;  // expected pixel at x = 2
        std::array<int, 4> opaque;     // expected pixel at x = 12
    };
    const Case cases[] = {
        {"RGBA", {}, {100, 50, 25, 128}, {200, 100, 50, 255}},
        {"interlaced RGBA", {.interlaced = true}, {100, 50, 25, 128}, {200, 100, 50, 255}},
        {"grey", {.grey = true}, {200, 200, 200, 255}, {200, 200, 200, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedImage image = DecodeImage(test::EncodePng(straight, c.options));
        ASSERT_TRUE(image.texture) << image.error;
        const std::uint8_t* half = image.texture->pixels().Row(5) + 2 * 4;
        const std::uint8_t* opaque = image.texture->pixels().Row(5) + 12 * 4;
        for (int ch = 0; ch < 4; ++ch) {
            // Rounding may differ by one after the multiplication, while opaque pixels must come
            // through unchanged.
            EXPECT_NEAR(half[ch], c.halfAlpha[ch], 1) << "channel " << ch;
            EXPECT_EQ(opaque[ch], c.opaque[ch]) << "channel " << ch;
        }
    }
}

// The size claimed in a header must be checked before any pixel memory is requested: 16000x16000
// in RGBA alone would take about a gigabyte.
TEST(ImageDecoder, BadPicturesGiveAnErrorWithoutLargeAllocations) {
    const PixelBuffer photo = test::QuadrantPicture(64, 64, kUpright);
    // The truncated and resized cases are all made from these valid files, so the damage is the
    // only reason for them to fail.
    const auto jpeg = test::EncodeJpeg(photo);
    const auto progressive = test::EncodeJpeg(photo, {.progressive = true});
    const auto png = test::EncodePng(photo);
    const std::string text = "this is a text file, saved as photo.jpg\n";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"zero bytes", {}},
        {"text named .jpg", {text.begin(), text.end()}},
        {"truncated JPEG", {jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)}},
        {"truncated progressive JPEG", {progressive.begin(), progressive.begin() + static_cast<long>(progressive.size() / 2)}},
        {"JPEG header only", {jpeg.begin(), jpeg.begin() + 200}},
        {"truncated PNG", {png.begin(), png.begin() + static_cast<long>(png.size() / 2)}},
        {"PNG signature only", {png.begin(), png.begin() + 8}},
        {"PNG claiming 100000 x 100000", test::WithPngSize(png, 100000, 100000)},
        {"PNG claiming 16000 x 16000 (256 MP)", test::WithPngSize(png, 16000, 16000)},
        {"JPEG claiming 65000 x 65000", test::WithJpegSize(jpeg, 65000, 65000)},
        {"JPEG claiming 12000 x 12000 (144 MP)", test::WithJpegSize(jpeg, 12000, 12000)},
        {"JPEG claiming 0 x 64", test::WithJpegSize(jpeg, 0, 64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Encoding the fixtures allocates too, so the record is cleared right before the decode
        // that it should measure.
        test::ResetLargestAllocation();
        const DecodedImage image = DecodeImage(c.bytes);
        EXPECT_FALSE(image.texture);
        EXPECT_FALSE(image.error.empty());
        // The limit is 1 MiB, while the real 64x64 picture needs only 16 KiB as RGBA.
        EXPECT_LT(test::LargestAllocation(), std::size_t{1} << 20);
    }
}

TEST(ImageDecoder, SizeCapsAreExact) {
    const auto jpeg = test::EncodeJpeg(test::QuadrantPicture(16, 16, kUpright));
    const auto png = test::EncodePng(test::QuadrantPicture(16, 16, kUpright));
    // One pixel over the side limit is refused even though the picture would be a single row high.
    EXPECT_NE(DecodeImage(test::WithJpegSize(jpeg, kMaxImageSide + 1, 1)).error.find("too large"), std::string::npos);
    // This is 100,010,000 pixels, just 10,000 more than 10000x10000.
    EXPECT_NE(DecodeImage(test::WithJpegSize(jpeg, 10000, 10001)).error.find("too large"), std::string::npos);
    // At the caps the header passes; these fail later only because their pixels are missing.
    for (const std::string& error : {DecodeImage(test::WithJpegSize(jpeg, kMaxImageSide, 1)).error,
                                     DecodeImage(test::WithPngSize(png, kMaxImageSide, 1)).error}) {
        EXPECT_FALSE(error.empty());
        // An error is expected here as well, but it must not be the one about size, or the limit
        // would be off by one.
        EXPECT_EQ(error.find("too large"), std::string::npos) << error;
    }
}

// The message must repeat the size exactly as the header gives it. The JPEG sizes stay below 65536
// because its header has 16 bits for each side, while PNG has room for two billion.
TEST(ImageDecoder, OversizedHeadersAreReportedWithTheSizeTheyGive) {
    const auto jpeg = test::EncodeJpeg(test::QuadrantPicture(16, 16, kUpright));
    const auto png = test::EncodePng(test::QuadrantPicture(16, 16, kUpright));
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* size;
    };
    const Case cases[] = {
        {test::WithJpegSize(jpeg, 60000, 60000), "JPEG: picture too large: 60000 x 60000 pixels"},
        {test::WithJpegSize(jpeg, 65500, 3), "JPEG: picture too large: 65500 x 3 pixels"},
        {test::WithPngSize(png, 60000, 60000), "PNG: picture too large: 60000 x 60000 pixels"},
        // Above the million a side that libpng itself stops at.
        {test::WithPngSize(png, 2'000'000'000, 1), "PNG: picture too large: 2000000000 x 1 pixels"},
    };
    // Only the start is compared, so the message may go on after the size.
    for (const Case& c : cases) EXPECT_THAT(DecodeImage(c.bytes).error, ::testing::StartsWith(c.size));
}

}  // namespace
}  // namespace pulsereel
