#include "engine/recorder/ColourConverter.h"

extern "C" {
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "engine/recorder/RecorderError.h"

namespace pulsereel {
namespace {

// The source wraps the caller's pixels: swscale takes a reference to its
// source, which for a frame without buffers would mean a copy.
void NoFree(void*, std::uint8_t*) {}

}  // namespace

ColourConverter::ColourConverter(int width, int height, int threads) : width_(width), height_(height) {
    context_ = sws_alloc_context();
    if (!context_) throw RecorderError("out of memory for the colour converter");
    av_opt_set_int(context_, "srcw", width, 0);
    av_opt_set_int(context_, "srch", height, 0);
    av_opt_set_int(context_, "src_format", AV_PIX_FMT_RGBA, 0);
    av_opt_set_int(context_, "dstw", width, 0);
    av_opt_set_int(context_, "dsth", height, 0);
    av_opt_set_int(context_, "dst_format", AV_PIX_FMT_YUV420P, 0);
    av_opt_set_int(context_, "sws_flags", SWS_BILINEAR, 0);
    av_opt_set_int(context_, "threads", threads, 0);
    CheckAv(sws_init_context(context_, nullptr, nullptr), "cannot set up the colour converter");
    // Full-range RGB in, BT.709 limited range out.
    CheckAv(sws_setColorspaceDetails(context_, sws_getCoefficients(SWS_CS_ITU709), 1,
                                     sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16),
            "cannot set up the colour converter");
}

ColourConverter::~ColourConverter() { sws_freeContext(context_); }

FramePtr ColourConverter::Convert(const PixelBuffer& frame, FramePtr reuse) {
    FramePtr picture = reuse && av_frame_is_writable(reuse.get()) ? std::move(reuse) : NewPicture();
    FramePtr source = AllocateFrame();
    source->format = AV_PIX_FMT_RGBA;
    source->width = frame.width;
    source->height = frame.height;
    source->linesize[0] = frame.width * 4;
    source->buf[0] = av_buffer_create(const_cast<std::uint8_t*>(frame.rgba.data()), frame.rgba.size(), NoFree,
                                      nullptr, AV_BUFFER_FLAG_READONLY);
    if (!source->buf[0]) throw RecorderError("out of memory for a frame");
    source->data[0] = source->buf[0]->data;
    CheckAv(sws_scale_frame(context_, picture.get(), source.get()), "cannot convert a frame to YUV");
    return picture;
}

FramePtr ColourConverter::NewPicture() const {
    FramePtr picture = AllocateFrame();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = width_;
    picture->height = height_;
    picture->color_range = AVCOL_RANGE_MPEG;
    picture->colorspace = AVCOL_SPC_BT709;
    picture->color_primaries = AVCOL_PRI_BT709;
    picture->color_trc = AVCOL_TRC_BT709;
    CheckAv(av_frame_get_buffer(picture.get(), 0), "out of memory for a picture");
    return picture;
}

}  // namespace pulsereel
