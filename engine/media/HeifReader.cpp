// HEIC (HEIF with HEVC pictures) through libheif. The size in the file's header is
// checked against the caps before anything is decoded, and libheif's own limit is
// set to the same side. libheif applies the file's rotation and mirroring while
// decoding (in HEIF these, not the EXIF tag, say how the picture stands), so the
// result is upright; a reduced copy is then made row by row.

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <libheif/heif.h>

#include "engine/media/ExifOrientation.h"
#include "engine/media/ImageFormats.h"
#include "engine/media/RowReducer.h"

namespace pulsereel::media {
namespace {

struct HeifDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
    void operator()(heif_image* image) const { heif_image_release(image); }
};
template <class T>
using HeifPointer = std::unique_ptr<T, HeifDeleter>;

DecodedImage Failure(const heif_error& error) { return {nullptr, std::string("HEIC: ") + error.message}; }

void Premultiply(std::uint8_t* rgba, int width) {
    for (int x = 0; x < width; ++x, rgba += 4) {
        const unsigned alpha = rgba[3];
        if (alpha == 255) continue;
        for (int c = 0; c < 3; ++c) rgba[c] = static_cast<std::uint8_t>((rgba[c] * alpha + 127) / 255);
    }
}

}  // namespace

DecodedImage DecodeHeif(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    const HeifPointer<heif_context> context(heif_context_alloc());
    if (!context) return {nullptr, "HEIC: cannot create a decoder"};
    heif_context_set_maximum_image_size_limit(context.get(), kMaxImageSide);
    if (heif_error error = heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr);
        error.code != heif_error_Ok)
        return Failure(error);
    heif_image_handle* primary = nullptr;
    if (heif_error error = heif_context_get_primary_image_handle(context.get(), &primary); error.code != heif_error_Ok)
        return Failure(error);
    const HeifPointer<heif_image_handle> handle(primary);
    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    if (std::string error = CheckImageSize(width, height); !error.empty()) return {nullptr, "HEIC: " + error};

    heif_image* decoded = nullptr;
    if (heif_error error = heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr);
        error.code != heif_error_Ok)
        return Failure(error);
    const HeifPointer<heif_image> image(decoded);
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (plane == nullptr || heif_image_get_width(image.get(), heif_channel_interleaved) != width ||
        heif_image_get_height(image.get(), heif_channel_interleaved) != height)
        return {nullptr, "HEIC: unexpected pixel layout"};

    const Size wanted = ReducedSize(width, height, kUprightOrientation, options);
    const bool reduce = wanted.width != width || wanted.height != height;
    std::optional<RowReducer> reducer;
    if (reduce) reducer.emplace(width, height, wanted.width, wanted.height);
    PixelBuffer pixels = reduce ? PixelBuffer() : PixelBuffer(width, height);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* target = reduce ? row.data() : pixels.Row(y);
        std::memcpy(target, plane + static_cast<std::ptrdiff_t>(y) * stride, row.size());
        Premultiply(target, width);
        if (reduce) reducer->AddRow(target);
    }
    return {MakeUprightTexture(width, height, kUprightOrientation, reduce ? reducer->Take() : std::move(pixels)), {}};
}

}  // namespace pulsereel::media
