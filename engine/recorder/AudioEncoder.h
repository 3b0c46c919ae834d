#pragma once
// Turns interleaved float samples into AAC with FFmpeg's own encoder. Samples
// arrive in chunks stamped by their position (in samples from the start); a
// gap is filled with silence and an overlap dropped, so the stream's timing is
// the stamps' timing. Used by the recorder's audio worker only.

#include <cstdint>
#include <span>

#include "engine/recorder/FfmpegSupport.h"
#include "engine/recorder/RecorderSettings.h"

namespace pulsereel {

class AudioEncoder {
public:
    /// Opens the encoder. Throws RecorderError.
    explicit AudioEncoder(const RecorderSettings& settings);

    const AVCodecContext& Context() const { return *context_; }

    /// Encodes interleaved samples whose first one is `position` samples from the start. Throws RecorderError.
    void Encode(std::span<const float> interleaved, std::int64_t position, const PacketSink& sink);
    /// Pads with silence up to `endPosition`, then drains the encoder. Throws RecorderError.
    void Finish(std::int64_t endPosition, const PacketSink& sink);

private:
    /// Appends samples (or silence when `interleaved` is empty) of `count` per channel.
    void Append(const float* interleaved, std::int64_t count, const PacketSink& sink);
    void NewPendingFrame();
    void SendPending(const PacketSink& sink);
    void Drain(const PacketSink& sink);

    CodecContextPtr context_;
    FramePtr pending_;  // planar samples waiting for a full encoder frame
    PacketPtr packet_;
    int channels_ = 0;
    std::int64_t nextPosition_ = 0;  // position of the next sample the stream takes
};

}  // namespace pulsereel
