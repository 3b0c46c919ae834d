/*
 * Checks how the orientation is read from a raw EXIF block. Valid blocks must give back values 1
 * to 8 in either byte order, while damaged or shortened ones must fall back to upright instead of
 * failing.
 */
#include <gtest/gtest.h>

#include "engine/media/ExifOrientation.h"
#include "tests/support/ImageFixtures.h"

namespace pulsereel {
namespace {

TEST(ExifOrientation, ReadsBothByteOrdersAndTreatsDamageAsUpright) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        EXPECT_EQ(ReadExifOrientation(test::ExifBlock(orientation, false)), orientation);
        EXPECT_EQ(ReadExifOrientation(test::ExifBlock(orientation, true)), orientation);
    }
    const std::vector<std::uint8_t> good = test::ExifBlock(6);
    struct Case {
        const char* name;
        std::size_t at;
        std::uint8_t value;
    };
    // Each row changes one byte of a good block with orientation 6, so an upright result can come
    // only from that change.
    const Case damage[] = {
        {"byte order mark", 0, 'X'},     {"magic number", 2, 41},           {"IFD offset past the end", 4, 0xF0},
        {"no entries", 8, 0}, {"value type LONG", 12, 4}, {"two values", 14, 2},
        {"orientation 0", 18, 0},        {"orientation 9", 18, 9},
    };
    for (const Case& c : damage) {
        std::vector<std::uint8_t> bytes = good;
        bytes[c.at] = c.value;
        EXPECT_EQ(ReadExifOrientation(bytes), kUprightOrientation) << c.name;
    }
    // The value field starts at byte 18 and is 4 bytes long, so 22 bytes are enough to read the 6
    // and 21 are not.
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_EQ(ReadExifOrientation({good.data(), length}), length >= 22 ? 6 : kUprightOrientation) << length;
}

}  // namespace
}  // namespace pulsereel
