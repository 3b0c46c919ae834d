// PNG through libpng. Its own size limits are opened to all the format allows, so
// an oversized header reaches our check, which names the size, right after
// png_read_info (which allocates nothing by the size). A non-interlaced picture that is reduced streams row by row
// through the reducer and never exists at full size; an interlaced one has to be
// read whole first.
//
// libpng reports errors by a jump out of its own code; as for JPEG, what the jump
// may cross lives in the heap session and the frames in between hold no object
// with a destructor.

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <png.h>

#include "engine/media/ExifOrientation.h"
#include "engine/media/ImageFormats.h"
#include "engine/media/RowReducer.h"

namespace pulsereel::media {
namespace {

/// Ancillary chunks kept per file (text, unknown): beyond this a file is a chunk flood.
constexpr png_uint_32 kMaxPngCachedChunks = 128;
/// Largest memory for one decompressed ancillary chunk (an ICC profile is well below),
/// which stops zTXt/iCCP decompression bombs.
constexpr png_alloc_size_t kMaxPngChunkBytes = 8u << 20;
/// The largest side the format allows (2^31 - 1).
constexpr png_uint_32 kPngLargestSide = 0x7fffffff;

struct PngSession {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    char message[256] = {};
    std::vector<std::uint8_t> row;  ///< one row on its way to the reducer
    std::vector<png_bytep> rows;
    PixelBuffer pixels;             ///< the full picture, unless it is streamed
    std::optional<RowReducer> reducer;

    ~PngSession() {
        if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
};

[[noreturn]] void OnError(png_structp png, png_const_charp text) {
    auto* session = static_cast<PngSession*>(png_get_error_ptr(png));
    std::snprintf(session->message, sizeof session->message, "%s", text);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    if (length > session->bytes.size() - session->offset) png_error(png, "file is truncated");
    std::memcpy(data, session->bytes.data() + session->offset, length);
    session->offset += length;
}

void Premultiply(std::uint8_t* rgba, int width) {
    for (int x = 0; x < width; ++x, rgba += 4) {
        const unsigned alpha = rgba[3];
        if (alpha == 255) continue;
        for (int c = 0; c < 3; ++c) rgba[c] = static_cast<std::uint8_t>((rgba[c] * alpha + 127) / 255);
    }
}

int OrientationOf(png_structp png, png_infop info) {
    png_uint_32 length = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(png, info, &length, &exif) == 0 || exif == nullptr) return kUprightOrientation;
    return ReadExifOrientation({exif, length});
}

}  // namespace

DecodedImage DecodePng(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    const auto session = std::make_unique<PngSession>();
    PngSession* const s = session.get();
    s->bytes = bytes;
    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s, OnError, OnWarning);
    if (s->png == nullptr) return {nullptr, "PNG: cannot create a decoder"};
    s->info = png_create_info_struct(s->png);
    if (s->info == nullptr) return {nullptr, "PNG: cannot create a decoder"};
    if (setjmp(png_jmpbuf(s->png)) != 0) return {nullptr, std::string("PNG: ") + s->message};

    png_set_read_fn(s->png, s, ReadBytes);
    png_set_user_limits(s->png, kPngLargestSide, kPngLargestSide);
    png_set_chunk_cache_max(s->png, kMaxPngCachedChunks);
    png_set_chunk_malloc_max(s->png, kMaxPngChunkBytes);
    png_read_info(s->png, s->info);

    if (std::string error = CheckImageSize(png_get_image_width(s->png, s->info), png_get_image_height(s->png, s->info));
        !error.empty())
        return {nullptr, "PNG: " + error};
    const int width = static_cast<int>(png_get_image_width(s->png, s->info));
    const int height = static_cast<int>(png_get_image_height(s->png, s->info));

    const png_byte colorType = png_get_color_type(s->png, s->info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s->png);
    if (png_get_valid(s->png, s->info, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(s->png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(s->png);  // also expands 1, 2, 4 bit grey
    png_set_scale_16(s->png);
    png_set_filler(s->png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(s->png);
    png_read_update_info(s->png, s->info);
    if (png_get_rowbytes(s->png, s->info) != static_cast<png_size_t>(width) * 4)
        return {nullptr, "PNG: unexpected pixel layout"};

    const int orientation = OrientationOf(s->png, s->info);
    const Size wanted = ReducedSize(width, height, orientation, options);
    const bool reduce = wanted.width != width || wanted.height != height;
    if (reduce) s->reducer.emplace(width, height, wanted.width, wanted.height);
    if (reduce && passes == 1) {
        s->row.resize(static_cast<std::size_t>(width) * 4);
        for (int y = 0; y < height; ++y) {
            png_read_row(s->png, s->row.data(), nullptr);
            Premultiply(s->row.data(), width);
            s->reducer->AddRow(s->row.data());
        }
        return {MakeUprightTexture(width, height, orientation, s->reducer->Take()), {}};
    }
    s->pixels = PixelBuffer(width, height);
    s->rows.resize(height);
    for (int y = 0; y < height; ++y) s->rows[y] = s->pixels.Row(y);
    png_read_image(s->png, s->rows.data());
    for (int y = 0; y < height; ++y) {
        Premultiply(s->pixels.Row(y), width);
        if (reduce) s->reducer->AddRow(s->pixels.Row(y));
    }
    return {MakeUprightTexture(width, height, orientation, reduce ? s->reducer->Take() : std::move(s->pixels)), {}};
}

}  // namespace pulsereel::media
