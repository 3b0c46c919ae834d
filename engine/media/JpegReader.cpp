// JPEG through libjpeg-turbo's libjpeg interface. The reduced copy comes straight
// from DCT scaling: the picture is decoded at the smallest scale n/8 that still
// covers the output (a 12 MP photo for a 720x1280 output at 1/2), which costs
// nothing beyond the decode itself; no further resampling is worth its time.
//
// libjpeg reports errors by a jump out of its own code. Everything the jump may
// cross lives in the heap session below, and the frames between setjmp and the
// library calls hold no object with a destructor.

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "engine/media/ExifOrientation.h"
#include "engine/media/ImageFormats.h"

namespace pulsereel::media {
namespace {

/// Camera JPEGs have at most about ten progressive scans; crafted files with
/// thousands make decoding quadratic.
constexpr int kMaxJpegScans = 500;
/// Real photos recover from a few corrupt-data warnings; a stream of them means
/// garbage that would otherwise be decoded warning by warning.
constexpr int kMaxJpegWarnings = 100;
/// Working memory of one decoder: a 100 MP progressive JPEG needs about 600 MB of
/// coefficients; beyond this the decode fails instead of exhausting the machine.
constexpr long kMaxJpegDecoderMemory = 768L << 20;
constexpr int kDctScaleDenominator = 8;

struct JpegSession {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    bool created = false;
    int warnings = 0;
    char message[JMSG_LENGTH_MAX] = {};
    std::vector<std::uint8_t> cmykRow;
    PixelBuffer pixels;

    ~JpegSession() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

JpegSession& SessionOf(j_common_ptr cinfo) { return *static_cast<JpegSession*>(cinfo->client_data); }

[[noreturn]] void Fail(j_common_ptr cinfo) {
    JpegSession& session = SessionOf(cinfo);
    cinfo->err->format_message(cinfo, session.message);
    std::longjmp(session.jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace output
    // Image data that ends early (a truncated file, or a scan cut short by the next
    // marker) is filled with grey by default: for us it is an error.
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || ++SessionOf(cinfo).warnings > kMaxJpegWarnings)
        Fail(cinfo);
}

void OnProgress(j_common_ptr cinfo) {
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kMaxJpegScans) return;
    JpegSession& session = SessionOf(cinfo);
    std::snprintf(session.message, sizeof session.message, "more than %d scans", kMaxJpegScans);
    std::longjmp(session.jump, 1);
}

int OrientationOf(const jpeg_decompress_struct& cinfo) {
    static constexpr std::uint8_t kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker != nullptr; marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1 || marker->data_length < sizeof kExifHeader ||
            std::memcmp(marker->data, kExifHeader, sizeof kExifHeader) != 0)
            continue;
        return ReadExifOrientation({marker->data + sizeof kExifHeader, marker->data_length - sizeof kExifHeader});
    }
    return kUprightOrientation;
}

/// The smallest DCT scale n/8 whose output still covers the wanted size.
int DctScaleFor(const jpeg_decompress_struct& cinfo, Size wanted) {
    for (int n = 1; n < kDctScaleDenominator; ++n) {
        const long width = (static_cast<long>(cinfo.image_width) * n + kDctScaleDenominator - 1) / kDctScaleDenominator;
        const long height = (static_cast<long>(cinfo.image_height) * n + kDctScaleDenominator - 1) / kDctScaleDenominator;
        if (width >= wanted.width && height >= wanted.height) return n;
    }
    return kDctScaleDenominator;
}

/// CMYK as Adobe software writes it (inverted) or plain, to opaque RGBA.
void CmykToRgba(const std::uint8_t* cmyk, std::uint8_t* rgba, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, rgba += 4) {
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const int ink = inverted ? cmyk[c] : 255 - cmyk[c];
            rgba[c] = static_cast<std::uint8_t>((ink * k + 127) / 255);
        }
        rgba[3] = 255;
    }
}

}  // namespace

DecodedImage DecodeJpeg(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    const auto session = std::make_unique<JpegSession>();
    JpegSession* const s = session.get();
    s->cinfo.err = jpeg_std_error(&s->errors);
    s->errors.error_exit = Fail;
    s->errors.emit_message = OnMessage;
    s->cinfo.client_data = s;
    if (setjmp(s->jump) != 0) return {nullptr, std::string("JPEG: ") + s->message};

    jpeg_create_decompress(&s->cinfo);
    s->created = true;
    s->cinfo.mem->max_memory_to_use = kMaxJpegDecoderMemory;
    s->progress.progress_monitor = OnProgress;
    s->cinfo.progress = &s->progress;
    jpeg_mem_src(&s->cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&s->cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&s->cinfo, TRUE);

    if (std::string error = CheckImageSize(s->cinfo.image_width, s->cinfo.image_height); !error.empty())
        return {nullptr, "JPEG: " + error};
    const int width = static_cast<int>(s->cinfo.image_width);
    const int height = static_cast<int>(s->cinfo.image_height);

    const int orientation = OrientationOf(s->cinfo);
    const Size wanted = ReducedSize(width, height, orientation, options);
    const bool cmyk = s->cinfo.jpeg_color_space == JCS_CMYK || s->cinfo.jpeg_color_space == JCS_YCCK;
    s->cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    s->cinfo.scale_num = static_cast<unsigned>(DctScaleFor(s->cinfo, wanted));
    s->cinfo.scale_denom = kDctScaleDenominator;
    jpeg_start_decompress(&s->cinfo);

    // Within the caps, so at most 400 MB.
    s->pixels = PixelBuffer(static_cast<int>(s->cinfo.output_width), static_cast<int>(s->cinfo.output_height));
    if (cmyk) s->cmykRow.resize(static_cast<std::size_t>(s->pixels.width) * 4);
    while (s->cinfo.output_scanline < s->cinfo.output_height) {
        std::uint8_t* row = s->pixels.Row(static_cast<int>(s->cinfo.output_scanline));
        JSAMPROW rows[] = {cmyk ? s->cmykRow.data() : row};
        jpeg_read_scanlines(&s->cinfo, rows, 1);
        if (cmyk) CmykToRgba(s->cmykRow.data(), row, s->pixels.width, s->cinfo.saw_Adobe_marker);
    }
    TexturePtr texture = MakeUprightTexture(width, height, orientation, std::move(s->pixels));
    texture->opaque = true;  // JPEG has no alpha
    return {std::move(texture), {}};
}

}  // namespace pulsereel::media
