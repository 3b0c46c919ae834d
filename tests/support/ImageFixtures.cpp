/*
 * Makes image data in memory for tests: plain pixel pictures, JPEG and PNG encodings of them, and
 * encoded files whose header states another size. QuadrantPicture supplies pixels whose
 * orientation can be told from their corners, and both encoders can embed the block from
 * ExifBlock. WithJpegSize and WithPngSize then patch finished bytes, leaving the compressed data
 * as it was, so a decoder's handling of declared sizes can be tested without encoding a huge
 * picture.
 */
#include "tests/support/ImageFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

namespace pulsereel::test {

// Colours are 0xRRGGBB, and the result is opaque. With an odd size the right and bottom quadrants
// get the extra pixel: a width of 5 splits at 2, giving two columns on the left and three on the
// right.
PixelBuffer QuadrantPicture(int width, int height, const Quadrants& colours) {
    PixelBuffer picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            const std::uint32_t rgb = bottom ? (right ? colours.bottomRight : colours.bottomLeft)
                                             : (right ? colours.topRight : colours.topLeft);
            std::uint8_t* pixel = picture.Row(y) + x * 4;
            // The cast keeps the low 8 bits of each shift, so 0xFF8000 becomes 255, 128, 0.
            pixel[0] = static_cast<std::uint8_t>(rgb >> 16);
            pixel[1] = static_cast<std::uint8_t>(rgb >> 8);
            pixel[2] = static_cast<std::uint8_t>(rgb);
            pixel[3] = 255;
        }
    }
    return picture;
}

// Builds the smallest TIFF structure that can hold an orientation: an 8-byte header, a 2-byte
// entry count, one 12-byte entry and a 4-byte end marker, 26 bytes in all. The orientation is
// written as given, so a test can also pass values outside the standard 1 to 8.
std::vector<std::uint8_t> ExifBlock(int orientation, bool bigEndian) {
    auto u16 = [bigEndian](std::vector<std::uint8_t>& out, unsigned value) {
        const std::uint8_t hi = static_cast<std::uint8_t>(value >> 8), lo = static_cast<std::uint8_t>(value);
        out.insert(out.end(), bigEndian ? std::initializer_list<std::uint8_t>{hi, lo} : std::initializer_list<std::uint8_t>{lo, hi});
    };
    // Both the order of the halves and the bytes within each half follow the byte order: 8 becomes
    // 00 00 00 08 in big endian and 08 00 00 00 in little endian.
    auto u32 = [&u16, bigEndian](std::vector<std::uint8_t>& out, std::uint32_t value) {
        u16(out, bigEndian ? value >> 16 : value & 0xFFFF);
        u16(out, bigEndian ? value & 0xFFFF : value >> 16);
    };
    std::vector<std::uint8_t> tiff = {static_cast<std::uint8_t>(bigEndian ? 'M' : 'I'),
                                      static_cast<std::uint8_t>(bigEndian ? 'M' : 'I')};
    // The TIFF magic number, written in the byte order announced by the two letters before it.
    u16(tiff, 42);
    u32(tiff, 8);       // IFD0 right after the header
    u16(tiff, 1);       // one entry
    u16(tiff, 0x0112);  // orientation
    u16(tiff, 3);       // SHORT
    u32(tiff, 1);       // one value, held in the entry
    // A SHORT fills only the first two bytes of the entry's 4-byte value field in either byte
    // order, so the padding follows it.
    u16(tiff, static_cast<unsigned>(orientation));
    u16(tiff, 0);
    u32(tiff, 0);  // no next IFD
    return tiff;
}

std::vector<std::uint8_t> EncodeJpeg(const PixelBuffer& pixels, const JpegOptions& options) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);  // fixtures are valid: libjpeg's own exit is fine here
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(pixels.width);
    cinfo.image_height = static_cast<JDIMENSION>(pixels.height);
    cinfo.input_components = 4;
    // The pixels are passed as they are, four bytes each; this libjpeg-turbo colour space ignores
    // the fourth, so alpha is dropped. It must be set before jpeg_set_defaults, which picks the
    // file's colour space from it.
    cinfo.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // libjpeg accepts extra markers only between jpeg_start_compress and the first scanline. The
    // APP1 payload is the 6-byte Exif prefix followed by the TIFF block, 6 + 26 = 32 bytes. An
    // orientation of 0 means no marker at all.
    if (options.exifOrientation != 0) {
        std::vector<std::uint8_t> app1 = {'E', 'x', 'i', 'f', 0, 0};
        const std::vector<std::uint8_t> tiff = ExifBlock(options.exifOrientation, options.bigEndianExif);
        app1.insert(app1.end(), tiff.begin(), tiff.end());
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, app1.data(), static_cast<unsigned>(app1.size()));
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        // The library's row type is not const, though compression only reads the row. Each call
        // advances next_scanline, which ends the loop.
        JSAMPROW row[] = {const_cast<std::uint8_t*>(pixels.Row(static_cast<int>(cinfo.next_scanline)))};
        jpeg_write_scanlines(&cinfo, row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // jpeg_mem_dest was given a null buffer, so the library allocated one with malloc. The pointer
    // and size are final only after jpeg_finish_compress, and the memory outlives the compressor,
    // so it is copied and freed here.
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    // The pointer is the `out` vector that EncodePng handed to png_set_write_fn; libpng calls this
    // repeatedly, and each piece goes on the end.
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const PixelBuffer& pixels, const PngOptions& options) {
    std::vector<std::uint8_t> out, exif, rows;
    std::vector<png_bytep> pointers(pixels.height);  // all declared before the error jump point
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, which skips the destructors of objects created
    // after this point. The exception then turns the failure into an ordinary C++ error.
    if (setjmp(png_jmpbuf(png)) != 0) throw std::runtime_error("PNG fixture encoding failed");
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width), static_cast<png_uint_32>(pixels.height), 8,
                 options.grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGBA,
                 options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The block must be attached to `info` before png_write_info, which writes the chunks that
    // precede the image data.
    if (options.exifOrientation != 0) {
        exif = ExifBlock(options.exifOrientation);
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()), exif.data());
    }
    png_write_info(png, info);
    if (options.grey) {
        rows.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
        // Grey output takes the red channel alone, with no weighting of the three colours, so a
        // source that is not already grey loses its green and blue.
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = pixels.rgba[i * 4];
    } else {
        rows = pixels.rgba;
    }
    const std::size_t stride = static_cast<std::size_t>(pixels.width) * (options.grey ? 1 : 4);
    // png_write_image needs pointers to all rows at once because an interlaced file goes over the
    // picture in several passes. For a width of 10 the stride is 10 bytes in grey and 40 in RGBA.
    for (int y = 0; y < pixels.height; ++y) pointers[y] = rows.data() + y * stride;
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Looks for the first baseline (C0) or progressive (C2) frame header, starting after the 2-byte
// start marker, and throws when there is none.
std::vector<std::uint8_t> WithJpegSize(std::vector<std::uint8_t> jpeg, int width, int height) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            // After the marker come two length bytes and one precision byte, then height before
            // width, both big endian: a width of 5000 is 0x1388 and is stored as 13 88. The fields
            // are 16 bits wide, so larger values lose their upper bits.
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8), jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8), jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    }
    throw std::invalid_argument("no JPEG frame header");
}

// Expects a PNG of at least 33 bytes, since the writes reach byte 32 and no length is checked.
std::vector<std::uint8_t> WithPngSize(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height) {
    // IHDR data starts at byte 16; its CRC covers the type and data (bytes 12..28).
    for (int i = 0; i < 4; ++i) {
        // The fields are big endian: a width of 70000 is 0x00011170 and is stored as 00 01 11 70.
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    // The checksum has to match the new size, or a decoder would reject the chunk for its CRC
    // before acting on the dimensions. This is the standard PNG CRC-32 worked out bit by bit, with
    // all bits inverted at the start and the end.
    std::uint32_t crc = 0xFFFFFFFF;
    for (int i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    crc ^= 0xFFFFFFFF;
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

}  // namespace pulsereel::test
