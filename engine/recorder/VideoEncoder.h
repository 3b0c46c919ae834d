#pragma once
// Encodes 4:2:0 pictures into H.264 with libx264: keyframes exactly every
// interval, rate held to the bitrate, colour range and matrix tagged. Used by
// the recorder's encoder worker only.

#include <cstdint>

#include "engine/recorder/FfmpegSupport.h"
#include "engine/recorder/RecorderSettings.h"

namespace pulsereel {

class VideoEncoder {
public:
    /// Opens the encoder. Throws RecorderError.
    explicit VideoEncoder(const RecorderSettings& settings);

    const AVCodecContext& Context() const { return *context_; }

    /// Encodes a picture stamped `pts` frames from the start. Throws RecorderError.
    void Encode(AVFrame& picture, std::int64_t pts, const PacketSink& sink);
    /// Drains the encoder. Throws RecorderError.
    void Flush(const PacketSink& sink);

private:
    void Drain(const PacketSink& sink);

    CodecContextPtr context_;
    PacketPtr packet_;
};

}  // namespace pulsereel
