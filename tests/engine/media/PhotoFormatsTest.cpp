// WebP and HEIC photos, as phones save them by default: decoded upright, reduced
// while decoding, and refused with a clear error when damaged or oversized.
// The pictures are encoded in-process (libwebp; libheif's HEVC encoder when the
// system has one).

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <libheif/heif.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include "engine/media/ImageDecoder.h"
#include "tests/support/ImageFixtures.h"

namespace pulsereel {
namespace {

using test::Quadrants;

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
// The order is top left, top right, bottom left, bottom right, the same as the four checks in
// ExpectUpright.
constexpr Quadrants kUpright{kRed, kGreen, kBlue, kWhite};
// How a camera stores kUpright turned a quarter left, marked with orientation 6.
constexpr Quadrants kStoredForOrientation6{kGreen, kWhite, kRed, kBlue};

// Samples the centre of one quadrant, as far as possible from the borders where scaling and lossy
// coding mix the colours. In a 64 x 32 picture the bottom right sample is x = 16 + 32 = 48, y = 8
// + 16 = 24.
void ExpectQuadrant(const PixelBuffer& pixels, bool right, bool bottom, std::uint32_t rgb, int tolerance) {
    const int x = pixels.width / 4 + (right ? pixels.width / 2 : 0);
    const int y = pixels.height / 4 + (bottom ? pixels.height / 2 : 0);
    const std::uint8_t* pixel = pixels.Row(y) + x * 4;
    // The shift is 16, 8 and 0 for red, green and blue, which matches the byte order of a pixel in
    // the buffer.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], static_cast<int>(rgb >> (16 - 8 * c) & 0xFF), tolerance) << x << "," << y;
}

void ExpectUpright(const PixelBuffer& pixels, int tolerance) {
    ExpectQuadrant(pixels, false, false, kRed, tolerance);
    ExpectQuadrant(pixels, true, false, kGreen, tolerance);
    ExpectQuadrant(pixels, false, true, kBlue, tolerance);
    ExpectQuadrant(pixels, true, true, kWhite, tolerance);
}

// Lossless coding lets the tests ask for exact colours. With orientation 0 the bare encoded file
// is returned; otherwise the file is taken apart and put together again with an EXIF chunk added.
std::vector<std::uint8_t> EncodeWebp(const PixelBuffer& pixels, int exifOrientation = 0) {
    std::uint8_t* encoded = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(pixels.rgba.data(), pixels.width, pixels.height, pixels.width * 4, &encoded);
    std::vector<std::uint8_t> bytes(encoded, encoded + size);
    // libwebp allocated this buffer, so it goes back through WebPFree once its bytes have been
    // copied.
    WebPFree(encoded);
    if (exifOrientation == 0) return bytes;
    const WebPData image{bytes.data(), bytes.size()};
    // The 1 makes the mux keep its own copy of the data, here and for the EXIF chunk, until
    // WebPMuxDelete releases it.
    WebPMux* mux = WebPMuxCreate(&image, 1);
    const std::vector<std::uint8_t> exif = test::ExifBlock(exifOrientation);
    const WebPData chunk{exif.data(), exif.size()};
    WebPMuxSetChunk(mux, "EXIF", &chunk, 1);
    WebPData assembled;
    WebPMuxAssemble(mux, &assembled);
    bytes.assign(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);
    return bytes;
}

TEST(WebpPhotos, DecodeUprightAtTheirSize) {
    const DecodedImage decoded = DecodeImage(EncodeWebp(test::QuadrantPicture(64, 32, kUpright)));
    ASSERT_TRUE(decoded.texture) << decoded.error;
    EXPECT_EQ(decoded.texture->width(), 64);
    EXPECT_EQ(decoded.texture->height(), 32);
    ExpectUpright(decoded.texture->pixels(), 0);
}

TEST(WebpPhotos, TheExifOrientationTurnsThemUpright) {
    // Orientation 6 asks for a quarter turn clockwise, so the 32 x 64 picture comes out 64 x 32.
    // The stored bottom left, red, moves to the top left, and the stored top left, green, to the
    // top right.
    const DecodedImage decoded = DecodeImage(EncodeWebp(test::QuadrantPicture(32, 64, kStoredForOrientation6), 6));
    ASSERT_TRUE(decoded.texture) << decoded.error;
    EXPECT_EQ(decoded.texture->width(), 64);
    EXPECT_EQ(decoded.texture->height(), 32);
    ExpectUpright(decoded.texture->pixels(), 0);
}

TEST(WebpPhotos, AreReducedWhileDecodingToCoverTheOutput) {
    // Covering 100 x 100 needs the larger of the two scales: 100/800 for the width and 100/400 for
    // the height, so 1/4, giving 200 x 100. Fitting inside would have given 100 x 50. The sizes
    // are read from pixels(), which holds the reduced picture.
    const DecodedImage decoded = DecodeImage(EncodeWebp(test::QuadrantPicture(800, 400, kUpright)), {100, 100});
    ASSERT_TRUE(decoded.texture) << decoded.error;
    EXPECT_EQ(decoded.texture->pixels().width, 200);
    EXPECT_EQ(decoded.texture->pixels().height, 100);
    ExpectUpright(decoded.texture->pixels(), 2);
}

TEST(WebpPhotos, DamagedOrOversizedOnesAreRefusedWithAClearError) {
    std::vector<std::uint8_t> bytes = EncodeWebp(test::QuadrantPicture(64, 32, kUpright));
    std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    DecodedImage decoded = DecodeImage(truncated);
    EXPECT_FALSE(decoded.texture);
    EXPECT_NE(decoded.error.find("WebP: "), std::string::npos) << decoded.error;

    // A lossless header claiming 16383 x 16383 pixels: past the pixel cap.
    ASSERT_EQ(std::memcmp(bytes.data() + 12, "VP8L", 4), 0);
    // The lossless header stores width minus one in the low 14 bits and height minus one in the
    // next 14, hence 16382 twice.
    const std::uint32_t claim = 16382u | 16382u << 14;
    // The size field starts at byte 21, after 12 bytes of RIFF header, 8 of chunk header and 1
    // signature byte, with its low byte first. The two sizes fill 28 bits, so the upper four bits
    // of the last byte hold other header fields and are carried over.
    for (int b = 0; b < 4; ++b) bytes[21 + b] = static_cast<std::uint8_t>(claim >> (8 * b) | (b == 3 ? bytes[24] & 0xF0 : 0));
    decoded = DecodeImage(bytes);
    EXPECT_FALSE(decoded.texture);
    EXPECT_NE(decoded.error.find("too large"), std::string::npos) << decoded.error;
}

/// HEIC bytes of `pixels`, or none when the system's libheif cannot encode HEVC.
std::vector<std::uint8_t> EncodeHeic(const PixelBuffer& pixels) {
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    std::vector<std::uint8_t> bytes;
    // Without an HEVC encoder the vector stays empty, which the tests take as the sign to skip.
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok) {
        heif_encoder_set_lossy_quality(encoder, 95);
        heif_image* image = nullptr;
        heif_image_create(pixels.width, pixels.height, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, &image);
        heif_image_add_plane(image, heif_channel_interleaved, pixels.width, pixels.height, 8);
        int stride = 0;
        std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        // libheif may pad its rows, so the stride can exceed width * 4 and the picture has to be
        // copied row by row.
        for (int y = 0; y < pixels.height; ++y) std::memcpy(plane + y * stride, pixels.Row(y), static_cast<std::size_t>(pixels.width) * 4);
        heif_context_encode_image(context, image, encoder, nullptr, nullptr);
        // The 1 is the version of the writer struct. The lambda captures nothing, as it must to
        // become a C function pointer; the output vector reaches it as the last argument of
        // heif_context_write.
        heif_writer writer{1, [](heif_context*, const void* data, size_t size, void* target) {
                               auto& out = *static_cast<std::vector<std::uint8_t>*>(target);
                               out.insert(out.end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
                               return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
                           }};
        heif_context_write(context, &writer, &bytes);
        heif_image_release(image);
        heif_encoder_release(encoder);
    }
    heif_context_free(context);
    return bytes;
}

TEST(HeicPhotos, DecodeAndReduce) {
    const std::vector<std::uint8_t> bytes = EncodeHeic(test::QuadrantPicture(256, 128, kUpright));
    if (bytes.empty()) GTEST_SKIP() << "no HEVC encoder in this libheif";
    DecodedImage decoded = DecodeImage(bytes);
    ASSERT_TRUE(decoded.texture) << decoded.error;
    EXPECT_EQ(decoded.texture->width(), 256);
    EXPECT_EQ(decoded.texture->height(), 128);
    // HEVC is lossy here, even at quality 95, so the colours may be off by up to 24 where WebP had
    // to match exactly.
    ExpectUpright(decoded.texture->pixels(), 24);

    // The width needs 64/256 = 1/4 and the height 16/128 = 1/8. The larger scale wins, so the
    // result is 64 x 32 and covers the output.
    decoded = DecodeImage(bytes, {64, 16});
    ASSERT_TRUE(decoded.texture) << decoded.error;
    EXPECT_EQ(decoded.texture->pixels().width, 64);
    EXPECT_EQ(decoded.texture->pixels().height, 32);
    ExpectUpright(decoded.texture->pixels(), 24);
}

TEST(HeicPhotos, DamagedOnesAreRefusedWithAClearError) {
    std::vector<std::uint8_t> bytes = EncodeHeic(test::QuadrantPicture(64, 64, kUpright));
    if (bytes.empty()) GTEST_SKIP() << "no HEVC encoder in this libheif";
    bytes.resize(bytes.size() / 2);
    const DecodedImage decoded = DecodeImage(bytes);
    EXPECT_FALSE(decoded.texture);
    // Searching backwards from position 0 can match at the very start alone, so the error must
    // begin with the format's name.
    EXPECT_EQ(decoded.error.rfind("HEIC: ", 0), 0u) << decoded.error;
}

}  // namespace
}  // namespace pulsereel
