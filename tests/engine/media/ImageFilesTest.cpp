/*
 * Checks that decoding a batch of picture files gives one result per path, in the order of the
 * paths, and that bad files leave their neighbours intact. The test fills a temporary folder with
 * alternating JPEG and PNG files, one of them garbage and one never written, then decodes the
 * whole list in one call.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/media/ImageFiles.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDir.h"

namespace pulsereel::test {
namespace {

void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// More files than cores, good and bad mixed: each result in its path's place.
TEST(ImageFiles, EachFileDecodesIntoItsOwnPlaceWithItsOwnError) {
    const TempDir folder;
    std::vector<std::filesystem::path> paths;
    for (int i = 0; i < 9; ++i) {
        const auto path = folder / ("photo" + std::to_string(i) + (i % 2 ? ".png" : ".jpg"));
        // The width grows by 8 with the index, from 40 up to 104, so a result that landed in
        // another path's place shows by its width.
        const PixelBuffer picture = QuadrantPicture(40 + i * 8, 30, {0xe04030, 0x3090e0, 0xf0d040, 0x203050});
        if (i == 4) Write(path, {'n', 'o', 't'});
        else if (i != 7) Write(path, i % 2 ? EncodePng(picture) : EncodeJpeg(picture));
        paths.push_back(path);
    }
    const std::vector<DecodedImage> decoded = DecodeImageFiles(paths, DecodeOptions{});
    ASSERT_EQ(decoded.size(), paths.size());
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(paths[static_cast<std::size_t>(i)].filename().string());
        const DecodedImage& d = decoded[static_cast<std::size_t>(i)];
        if (i == 4 || i == 7) {
            EXPECT_FALSE(d.texture);
            EXPECT_FALSE(d.error.empty());
        } else {
            ASSERT_TRUE(d.texture);
            EXPECT_EQ(d.texture->width(), 40 + i * 8);
        }
    }
    EXPECT_NE(decoded[7].error, decoded[4].error);  // missing, not undecodable
    EXPECT_TRUE(DecodeImageFiles({}, DecodeOptions{}).empty());
}

}  // namespace
}  // namespace pulsereel::test
