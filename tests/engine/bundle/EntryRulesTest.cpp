/*
 * Checks the two small rules that bundle entries must pass: what an entry path may look like, and
 * which bytes count as a PNG header. EntryPathProblem returns null for a good path and a reason
 * otherwise. ReadPngSize returns the size, or nothing if the header is not acceptable.
 */
#include <gtest/gtest.h>

#include "engine/bundle/BundleEntryName.h"
#include "engine/bundle/PngHeader.h"
#include "tests/engine/bundle/BundleFixtures.h"

namespace pulsereel {
namespace {

TEST(EntryPath, AcceptsRelativePathsInsideTheBundle) {
    // Two dots are refused only as a whole segment, so "..hidden" and "x.." are ordinary names.
    for (std::string_view path : {"manifest.json", "prefabs/Fireworks.json", "a/b/c d-e_f.png", "..hidden", "x.."})
        EXPECT_EQ(EntryPathProblem(path), nullptr) << path;
}

TEST(EntryPath, RefusesEveryWayOut) {
    // One byte over the limit, the shortest length that must be refused.
    const std::string tooLong(kMaxBundleNameBytes + 1, 'a');
    // The explicit length of 3 keeps the zero byte inside "a\0b"; without it the view would end
    // after "a" and be a valid path.
    for (std::string_view path : {std::string_view(""), std::string_view("/etc/passwd"), std::string_view("../up"),
                                  std::string_view("a/../../up"), std::string_view("a/.."),
                                  std::string_view("./a"), std::string_view("a//b"), std::string_view("a/"),
                                  std::string_view("a\\..\\b"), std::string_view("a\0b", 3),
                                  std::string_view("a\nb"), std::string_view(tooLong)})
        EXPECT_NE(EntryPathProblem(path), nullptr) << path;
}

TEST(PngHeader, ReadsSizeFromIhdr) {
    std::optional<PngSize> size = ReadPngSize(test::PngHeader(4096, 17));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 4096u);
    EXPECT_EQ(size->height, 17u);
}

TEST(PngHeader, RefusesWhatIsNotAPngHeader) {
    std::string wrongChunk = test::PngHeader(8, 8);
    // Byte 12 follows the 8-byte signature and the 4-byte length, so it is the first letter of
    // "IHDR".
    wrongChunk[12] = 'X';
    std::string wrongLength = test::PngHeader(8, 8);
    // Byte 11 is the lowest byte of the chunk length, which changes from 13 to 12.
    wrongLength[11] = 12;
    // The height ends at byte 24, so a cut to 23 bytes loses its last byte. A side of zero is
    // refused, and so is 0x80000000, one more than the largest size PNG allows.
    for (const std::string& bytes : {std::string(), std::string("GIF89a........................"),
                                     test::PngHeader(8, 8).substr(0, 23), wrongChunk, wrongLength,
                                     test::PngHeader(0, 8), test::PngHeader(8, 0x80000000u)})
        EXPECT_FALSE(ReadPngSize(bytes));
}

}  // namespace
}  // namespace pulsereel
