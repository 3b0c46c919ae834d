#pragma once
// Makes small test pictures in memory: JPEG and PNG files encoded in-process, with
// an EXIF orientation when asked, so decoder tests need no files in the tree.

#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace pulsereel::test {

/// One colour per quadrant, in reading order (top-left, top-right, bottom-left, bottom-right).
struct Quadrants {
    std::uint32_t topLeft, topRight, bottomLeft, bottomRight;  ///< 0xRRGGBB
};
PixelBuffer QuadrantPicture(int width, int height, const Quadrants& colours);

/// A TIFF block holding only the orientation tag, as phones write it.
std::vector<std::uint8_t> ExifBlock(int orientation, bool bigEndian = false);

struct JpegOptions {
    int quality = 92;
    int exifOrientation = 0;  ///< 0 writes no EXIF segment
    bool bigEndianExif = false;
    bool progressive = false;
};
/// Encodes the RGB of `pixels` (alpha ignored).
std::vector<std::uint8_t> EncodeJpeg(const PixelBuffer& pixels, const JpegOptions& options = {});

struct PngOptions {
    bool grey = false;        ///< 8-bit grey from the red channel, no alpha
    bool interlaced = false;  ///< Adam7
    int exifOrientation = 0;  ///< 0 writes no eXIf chunk
};
/// Encodes straight (not premultiplied) RGBA.
std::vector<std::uint8_t> EncodePng(const PixelBuffer& pixels, const PngOptions& options = {});

/// The file with the size fields of its header overwritten (its pixels stay as they
/// were): pictures that claim another size.
std::vector<std::uint8_t> WithJpegSize(std::vector<std::uint8_t> jpeg, int width, int height);
std::vector<std::uint8_t> WithPngSize(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height);

}  // namespace pulsereel::test
