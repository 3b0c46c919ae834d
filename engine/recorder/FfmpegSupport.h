#pragma once
// Small helpers over FFmpeg's C API for the recorder: owning pointers for its
// objects and turning its error codes into RecorderError.

#include <functional>
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

namespace pulsereel {

std::string AvErrorText(int error);

/// Throws RecorderError("<what>: <FFmpeg's text>") when result is negative; returns it otherwise.
int CheckAv(int result, const std::string& what);

struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

/// Where an encoder hands each packet it makes; the packet is emptied after the call.
using PacketSink = std::function<void(AVPacket&)>;

/// A frame or packet, or RecorderError when FFmpeg is out of memory.
FramePtr AllocateFrame();
PacketPtr AllocatePacket();

}  // namespace pulsereel
