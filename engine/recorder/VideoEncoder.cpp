#include "engine/recorder/VideoEncoder.h"

#include "engine/recorder/RecorderError.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace pulsereel {
namespace {

// The rate buffer holds 1 / kRateBufferFraction seconds of the bitrate.
constexpr std::int64_t kRateBufferFraction = 2;

}  // namespace

VideoEncoder::VideoEncoder(const RecorderSettings& settings) : packet_(AllocatePacket()) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) throw RecorderError("this FFmpeg has no libx264 encoder");
    context_.reset(avcodec_alloc_context3(codec));
    if (!context_) throw RecorderError("out of memory for the video encoder");
    AVCodecContext& c = *context_;
    c.width = settings.width;
    c.height = settings.height;
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    c.time_base = AVRational{1, settings.frameRate};
    c.framerate = AVRational{settings.frameRate, 1};
    c.bit_rate = settings.videoBitrate;
    // Plain average bitrate settles too slowly for a short busy clip (2 s of
    // noise came out at 1.8 to 3 times the target); a half-second rate buffer
    // holds it within 10 %.
    c.rc_max_rate = settings.videoBitrate;
    c.rc_buffer_size = static_cast<int>(settings.videoBitrate / kRateBufferFraction);
    c.gop_size = settings.frameRate * settings.keyframeIntervalSeconds;
    c.keyint_min = c.gop_size;
    c.color_range = AVCOL_RANGE_MPEG;
    c.colorspace = AVCOL_SPC_BT709;
    c.color_primaries = AVCOL_PRI_BT709;
    c.color_trc = AVCOL_TRC_BT709;
    c.thread_count = settings.encoderThreads;
    c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;  // MP4 keeps the parameter sets in its header
    CheckAv(av_opt_set(c.priv_data, "preset", settings.encoderPreset.c_str(), 0),
            "unknown x264 preset \"" + settings.encoderPreset + "\"");
    // Keyframes exactly every interval: none extra at scene cuts, closed groups.
    CheckAv(av_opt_set(c.priv_data, "x264-params", "scenecut=0:open-gop=0", 0), "cannot set x264 options");
    CheckAv(avcodec_open2(&c, codec, nullptr), "cannot open the H.264 encoder");
}

void VideoEncoder::Encode(AVFrame& picture, std::int64_t pts, const PacketSink& sink) {
    picture.pts = pts;
    CheckAv(avcodec_send_frame(context_.get(), &picture), "the H.264 encoder failed");
    Drain(sink);
}

void VideoEncoder::Flush(const PacketSink& sink) {
    CheckAv(avcodec_send_frame(context_.get(), nullptr), "the H.264 encoder failed");
    Drain(sink);
}

void VideoEncoder::Drain(const PacketSink& sink) {
    for (;;) {
        const int result = avcodec_receive_packet(context_.get(), packet_.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
        CheckAv(result, "the H.264 encoder failed");
        sink(*packet_);
        av_packet_unref(packet_.get());
    }
}

}  // namespace pulsereel
