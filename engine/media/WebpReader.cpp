// WebP through libwebp. The header is read first and checked against the caps; a
// picture that is reduced is scaled by the decoder itself, so it never exists at
// full size. The orientation comes from the file's EXIF chunk, as phones write it.

#include <cstring>
#include <string_view>

#include <webp/decode.h>
#include <webp/demux.h>

#include "engine/media/ExifOrientation.h"
#include "engine/media/ImageFormats.h"

namespace pulsereel::media {
namespace {

int OrientationOf(std::span<const std::uint8_t> bytes) {
    const WebPData data{bytes.data(), bytes.size()};
    WebPDemuxer* demux = WebPDemux(&data);
    if (demux == nullptr) return kUprightOrientation;
    int orientation = kUprightOrientation;
    WebPChunkIterator chunk;
    if (WebPDemuxGetChunk(demux, "EXIF", 1, &chunk) != 0) {
        std::span<const std::uint8_t> tiff(chunk.chunk.bytes, chunk.chunk.size);
        // Some writers keep the JPEG segment's "Exif\0\0" prefix.
        static constexpr std::string_view kPrefix{"Exif\0\0", 6};
        if (tiff.size() >= kPrefix.size() && std::memcmp(tiff.data(), kPrefix.data(), kPrefix.size()) == 0)
            tiff = tiff.subspan(kPrefix.size());
        orientation = ReadExifOrientation(tiff);
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    WebPDemuxDelete(demux);
    return orientation;
}

}  // namespace

DecodedImage DecodeWebp(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    WebPDecoderConfig config;
    if (WebPInitDecoderConfig(&config) == 0) return {nullptr, "WebP: cannot create a decoder"};
    if (WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK)
        return {nullptr, "WebP: not a readable WebP picture"};
    const int width = config.input.width, height = config.input.height;
    if (std::string error = CheckImageSize(width, height); !error.empty()) return {nullptr, "WebP: " + error};
    if (config.input.has_animation != 0) return {nullptr, "WebP: animated pictures are not supported"};

    const int orientation = OrientationOf(bytes);
    const Size wanted = ReducedSize(width, height, orientation, options);
    if (wanted.width != width || wanted.height != height) {
        config.options.use_scaling = 1;
        config.options.scaled_width = wanted.width;
        config.options.scaled_height = wanted.height;
    }
    PixelBuffer pixels(wanted.width, wanted.height);
    config.output.colorspace = MODE_rgbA;  // premultiplied, as every texture is
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels.rgba.data();
    config.output.u.RGBA.stride = wanted.width * 4;
    config.output.u.RGBA.size = pixels.rgba.size();
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) return {nullptr, "WebP: the picture data is damaged or truncated"};
    return {MakeUprightTexture(width, height, orientation, std::move(pixels)), {}};
}

}  // namespace pulsereel::media
