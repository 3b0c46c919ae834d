// The blurred copy behind a fitted photo: small, the photo's reported size, a
// hard edge spread into a ramp, a flat colour unchanged.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/media/ImageDecoder.h"
#include "engine/media/PhotoBlur.h"
#include "tests/support/ImageFixtures.h"

namespace pulsereel::media {
namespace {

/// Left half black, right half white, opaque.
Texture HalfAndHalf(int width, int height) {
    PixelBuffer pixels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.Row(y) + x * 4;
            p[0] = p[1] = p[2] = x < width / 2 ? 0 : 255;
            p[3] = 255;
        }
    return Texture(std::move(pixels));
}

TEST(PhotoBlurTest, ASmallCopyOfThePhotosSizeWithItsEdgeSpread) {
    const Texture photo = HalfAndHalf(1600, 1200);
    const TexturePtr blurred = BlurredCopy(photo, 0.05f);
    EXPECT_EQ(blurred->width(), 1600);
    EXPECT_EQ(blurred->height(), 1200);
    const PixelBuffer& small = blurred->pixels();
    EXPECT_EQ(std::max(small.width, small.height), kBlurredSide);
    const std::uint8_t* row = small.Row(small.height / 2);
    int ramp = 0;  // pixels between black and white
    for (int x = 0; x < small.width; ++x) ramp += row[x * 4] > 10 && row[x * 4] < 245 ? 1 : 0;
    EXPECT_GE(ramp, 4) << "a radius of 5 % of 72 pixels spreads the edge over several";
    EXPECT_LE(row[0], 10);
    EXPECT_GE(row[(small.width - 1) * 4], 245);
    EXPECT_EQ(row[3], 255);
}

TEST(PhotoBlurTest, TinyAndFlatPhotosKeepTheirColour) {
    PixelBuffer flat(3, 2);
    for (std::size_t i = 0; i < flat.rgba.size(); i += 4) {
        flat.rgba[i] = 200, flat.rgba[i + 1] = 100, flat.rgba[i + 2] = 50, flat.rgba[i + 3] = 255;
    }
    const TexturePtr blurred = BlurredCopy(Texture(flat), 0.1f);
    EXPECT_EQ(blurred->pixels().rgba, flat.rgba);
}

TEST(PhotoBlurTest, APreparedPhotoBlursToTheSamePictureAndNewPixelsAreShrunkAgain) {
    Texture photo = HalfAndHalf(1600, 1200);
    const Texture twin = HalfAndHalf(1600, 1200);
    PrepareBlurredCopy(photo);
    EXPECT_EQ(BlurredCopy(photo, 0.05f)->pixels().rgba, BlurredCopy(twin, 0.05f)->pixels().rgba);
    EXPECT_EQ(BlurredCopy(photo, 0.1f)->pixels().rgba, BlurredCopy(twin, 0.1f)->pixels().rgba);

    // Painted over after it was prepared: the blur shows the paint, not what was shrunk.
    PixelBuffer& pixels = photo.pixels();
    std::fill(pixels.rgba.begin(), pixels.rgba.end(), std::uint8_t{255});
    const TexturePtr blurred = BlurredCopy(photo, 0.05f);
    const std::vector<std::uint8_t>& values = blurred->pixels().rgba;
    EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](std::uint8_t v) { return v == 255; }));
}

TEST(PhotoBlurTest, PhotosDecodedForABackdropArePreparedAsTheyDecode) {
    // The decoder's preparation is the same shrink: a prepared photo and one blurred
    // straight from its pixels give the same picture.
    const PixelBuffer source = HalfAndHalf(640, 480).pixels();
    const DecodedImage prepared = DecodeImage(test::EncodePng(source, {.exifOrientation = 6}), {320, 320, 0.0f, true});
    ASSERT_TRUE(prepared.texture) << prepared.error;
    const Texture copy(prepared.texture->width(), prepared.texture->height(), prepared.texture->pixels());
    EXPECT_EQ(BlurredCopy(*prepared.texture, 0.05f)->pixels().rgba, BlurredCopy(copy, 0.05f)->pixels().rgba);
}

}  // namespace
}  // namespace pulsereel::media
