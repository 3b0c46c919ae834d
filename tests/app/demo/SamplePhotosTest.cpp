/*
 * Checks the generated sample photos by their pixels and sizes, without stored reference images.
 * The first test asks for a long side of 480 and checks shape, opacity, names and brightness,
 * using LumaStatistics to tell a picture from a flat fill; the second compares two sets byte by
 * byte.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/demo/SamplePhotos.h"

namespace pulsereel {
namespace {

/// Mean and spread of the luma, over every pixel.
std::pair<double, double> LumaStatistics(const PixelBuffer& pixels) {
    double sum = 0, squares = 0;
    const std::size_t count = pixels.rgba.size() / 4;
    for (std::size_t i = 0; i < count; ++i) {
        const double luma = 0.299 * pixels.rgba[i * 4] + 0.587 * pixels.rgba[i * 4 + 1] + 0.114 * pixels.rgba[i * 4 + 2];
        sum += luma;
        squares += luma * luma;
    }
    const double mean = sum / static_cast<double>(count);
    // The spread is the standard deviation: the root of the mean square minus the squared mean. A
    // flat fill gives 0, while equal halves of 0 and 200 give a mean of 100 and a spread of 100.
    return {mean, std::sqrt(squares / static_cast<double>(count) - mean * mean)};
}

TEST(SamplePhotos, AreOpaquePicturesOfPhoneShapesBothWaysRound) {
    const auto photos = MakeSamplePhotos(480);
    ASSERT_GE(photos.size(), 3u);
    std::set<std::string> names;
    int portrait = 0, landscape = 0;
    for (const auto& photo : photos) {
        names.insert(photo->name);
        const PixelBuffer& pixels = photo->pixels();
        EXPECT_EQ(std::max(photo->width(), photo->height()), 480) << photo->name;
        EXPECT_EQ(pixels.width, photo->width());
        // Dividing the longer side by the shorter makes the check blind to orientation: 360 by 480
        // and 480 by 360 both give 1.333.
        const double ratio = static_cast<double>(std::max(pixels.width, pixels.height)) / std::min(pixels.width, pixels.height);
        EXPECT_TRUE(std::abs(ratio - 4.0 / 3.0) < 0.01 || std::abs(ratio - 16.0 / 9.0) < 0.01) << photo->name;
        (pixels.height > pixels.width ? portrait : landscape) += 1;
        // The fourth byte of a pixel is its alpha. ASSERT ends the test at the first bad pixel
        // instead of reporting thousands.
        for (std::size_t i = 3; i < pixels.rgba.size(); i += 4) ASSERT_EQ(pixels.rgba[i], 255) << photo->name;
        // A picture, not a flat fill or noise: mid-range brightness with real contrast.
        const auto [mean, spread] = LumaStatistics(pixels);
        EXPECT_GT(mean, 30) << photo->name;
        EXPECT_LT(mean, 220) << photo->name;
        EXPECT_GT(spread, 20) << photo->name;
    }
    EXPECT_EQ(names.size(), photos.size());
    EXPECT_GE(portrait, 1);
    EXPECT_GE(landscape, 1);
}

TEST(SamplePhotos, AreTheSameOnEveryRun) {
    const auto first = MakeSamplePhotos(200), second = MakeSamplePhotos(200);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i]->pixels().rgba, second[i]->pixels().rgba);
}

}  // namespace
}  // namespace pulsereel
