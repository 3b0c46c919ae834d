/*
 * Cuts interleaved samples into planar frames of the encoder's size and hands the AAC packets to a
 * sink. Encode and Finish line their input up with nextPosition_, Append fills pending_, and each
 * full frame goes through SendPending and Drain. Finish comes last, because its flush ends the
 * stream.
 */
#include "engine/recorder/AudioEncoder.h"

#include <algorithm>

#include "engine/recorder/RecorderError.h"

namespace pulsereel {
namespace {

// AAC-LC at 64 kbit/s a channel: transparent enough for a phone video's song.
constexpr std::int64_t kAudioBitratePerChannel = 64'000;

}  // namespace

AudioEncoder::AudioEncoder(const RecorderSettings& settings)
    : pending_(AllocateFrame()), packet_(AllocatePacket()), channels_(settings.audioChannels) {
    const AVCodec* codec = avcodec_find_encoder_by_name("aac");
    if (!codec) throw RecorderError("this FFmpeg has no AAC encoder");
    context_.reset(avcodec_alloc_context3(codec));
    if (!context_) throw RecorderError("out of memory for the audio encoder");
    AVCodecContext& c = *context_;
    c.sample_fmt = AV_SAMPLE_FMT_FLTP;
    c.sample_rate = settings.audioSampleRate;
    av_channel_layout_default(&c.ch_layout, settings.audioChannels);
    c.bit_rate = kAudioBitratePerChannel * settings.audioChannels;
    // One tick per sample, so a frame's pts is simply its sample position.
    c.time_base = AVRational{1, settings.audioSampleRate};
    // Puts the codec configuration in the context's extradata, where an MP4 muxer looks for it,
    // instead of in the packets.
    c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    CheckAv(avcodec_open2(&c, codec, nullptr), "cannot open the AAC encoder");

    // Has to follow avcodec_open2, which sets the frame_size the buffer is allocated for.
    NewPendingFrame();
}

void AudioEncoder::NewPendingFrame() {
    // The encoder may keep a reference to the frame it was sent, so every frame gets its own buffer.
    av_frame_unref(pending_.get());
    pending_->format = context_->sample_fmt;
    pending_->sample_rate = context_->sample_rate;
    // av_frame_get_buffer sizes the planes from nb_samples; afterwards the field is reset to count
    // the samples filled so far.
    pending_->nb_samples = context_->frame_size;
    CheckAv(av_channel_layout_copy(&pending_->ch_layout, &context_->ch_layout), "out of memory for audio");
    CheckAv(av_frame_get_buffer(pending_.get(), 0), "out of memory for audio");
    pending_->nb_samples = 0;
}

void AudioEncoder::Encode(std::span<const float> interleaved, std::int64_t position, const PacketSink& sink) {
    std::int64_t count = static_cast<std::int64_t>(interleaved.size()) / channels_;
    const float* samples = interleaved.data();
    // With 1000 samples taken, a chunk at 1200 is preceded by 200 silent ones.
    if (position > nextPosition_) Append(nullptr, position - nextPosition_, sink);
    if (position < nextPosition_) {
        // With 1000 taken, 300 samples at 900 lose their first 100. A chunk wholly in the past
        // ends with a count of 0, and Append does nothing.
        const std::int64_t overlap = std::min(count, nextPosition_ - position);
        samples += overlap * channels_;
        count -= overlap;
    }
    Append(samples, count, sink);
}

void AudioEncoder::Finish(std::int64_t endPosition, const PacketSink& sink) {
    if (endPosition > nextPosition_) Append(nullptr, endPosition - nextPosition_, sink);
    if (pending_->nb_samples > 0) SendPending(sink);  // the encoder takes a short last frame
    // A null frame starts the flush, after which the encoder takes no more input.
    CheckAv(avcodec_send_frame(context_.get(), nullptr), "the AAC encoder failed");
    Drain(sink);
}

void AudioEncoder::Append(const float* interleaved, std::int64_t count, const PacketSink& sink) {
    const int frameSize = context_->frame_size;
    while (count > 0) {
        const int filled = pending_->nb_samples;
        // A chunk may span frames: with 1000 of 1024 filled, 100 samples split into 24 and 76.
        const int take = static_cast<int>(std::min<std::int64_t>(count, frameSize - filled));
        for (int ch = 0; ch < channels_; ++ch) {
            float* plane = reinterpret_cast<float*>(pending_->extended_data[ch]) + filled;
            if (interleaved)
                for (int i = 0; i < take; ++i) plane[i] = interleaved[i * channels_ + ch];
            else
                std::fill(plane, plane + take, 0.0f);
        }
        if (interleaved) interleaved += static_cast<std::ptrdiff_t>(take) * channels_;
        pending_->nb_samples = filled + take;
        count -= take;
        nextPosition_ += take;
        if (pending_->nb_samples == frameSize) SendPending(sink);
    }
}

void AudioEncoder::SendPending(const PacketSink& sink) {
    // nextPosition_ is already past the pending samples, so subtracting them gives the position of
    // the frame's first one.
    pending_->pts = nextPosition_ - pending_->nb_samples;
    CheckAv(avcodec_send_frame(context_.get(), pending_.get()), "the AAC encoder failed");
    Drain(sink);
    NewPendingFrame();
}

void AudioEncoder::Drain(const PacketSink& sink) {
    for (;;) {
        const int result = avcodec_receive_packet(context_.get(), packet_.get());
        // EAGAIN means the encoder wants more input, EOF that the flush is complete; neither is a
        // failure.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
        CheckAv(result, "the AAC encoder failed");
        sink(*packet_);
        av_packet_unref(packet_.get());
    }
}

}  // namespace pulsereel
