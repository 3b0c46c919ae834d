/*
 * Generates samples in memory and encodes them to an audio file through FFmpeg. WriteToneFile
 * builds the interleaved samples and passes them to WriteSongFile, which opens encoder and muxer,
 * converts the floats frame by frame to the encoder's sample format and drains packets into the
 * file. The order is fixed: encoder open, header, frames, flush, trailer. Spoiled stands apart and
 * damages bytes that are already in memory.
 */
#include "tests/support/ToneFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace pulsereel::test {
namespace {

// FFmpeg reports errors as negative codes; zero and positive results pass.
void Check(int rc, const char* what) {
    if (rc < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(rc, text, sizeof text);
        throw std::runtime_error(std::string(what) + ": " + text);
    }
}

// Owns the FFmpeg objects of one encode so every exit path frees them.
struct Encode {
    AVFormatContext* output = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~Encode() {
        // The file handle hangs off the output context, so it has to be closed before that context
        // is freed.
        if (output && output->pb) avio_closep(&output->pb);
        avformat_free_context(output);
        avcodec_free_context(&codec);
        swr_free(&resampler);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }

    // Sends one frame and writes whatever packets are ready, which may be none or several because
    // encoders buffer. A null frame starts the final flush.
    void Drain(AVStream* stream, AVFrame* input) {
        Check(avcodec_send_frame(codec, input), "send frame");
        int rc;
        while ((rc = avcodec_receive_packet(codec, packet)) >= 0) {
            // The muxer may pick another stream time base when the header is written, so
            // timestamps are converted from the codec's.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            Check(av_interleaved_write_frame(output, packet), "write packet");
        }
        // EAGAIN means the encoder wants more input and EOF that the flush is complete; both end
        // the loop normally.
        if (rc != AVERROR(EAGAIN) && rc != AVERROR_EOF) Check(rc, "receive packet");
    }
};

}  // namespace

void WriteSongFile(const std::filesystem::path& path, const ToneFileKind& kind, std::span<const float> interleaved,
                   int channels) {
    Encode e;
    Check(avformat_alloc_output_context2(&e.output, nullptr, kind.muxer, path.c_str()), "output");
    const AVCodec* encoder = avcodec_find_encoder_by_name(kind.encoder);
    if (!encoder) throw std::runtime_error(std::string("no encoder ") + kind.encoder);
    AVStream* stream = avformat_new_stream(e.output, nullptr);
    e.codec = avcodec_alloc_context3(encoder);
    e.codec->sample_rate = kind.sampleRate;
    av_channel_layout_default(&e.codec->ch_layout, channels);
    // Takes the first format the encoder lists; the resampler below converts the float input to
    // it.
    e.codec->sample_fmt = encoder->sample_fmts[0];
    e.codec->bit_rate = 128000;
    e.codec->time_base = AVRational{1, kind.sampleRate};
    // Some containers keep codec headers in the file header rather than in the packets, and the
    // encoder has to know this before it is opened.
    if (e.output->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(e.codec, encoder, nullptr), "open encoder");
    Check(avcodec_parameters_from_context(stream->codecpar, e.codec), "parameters");
    stream->time_base = e.codec->time_base;
    Check(avio_open(&e.output->pb, path.c_str(), AVIO_FLAG_WRITE), "open file");
    Check(avformat_write_header(e.output, nullptr), "header");

    AVChannelLayout layout{};
    av_channel_layout_default(&layout, channels);
    // Rate and layout are the same on both sides and only the sample format changes, so n samples
    // in give n samples out.
    Check(swr_alloc_set_opts2(&e.resampler, &layout, e.codec->sample_fmt, kind.sampleRate, &layout,
                              AV_SAMPLE_FMT_FLT, kind.sampleRate, 0, nullptr), "resampler");
    Check(swr_init(e.resampler), "resampler init");
    // PCM encoders report a frame size of 0 because they accept any length, hence the 1024
    // fallback.
    const int frameSize = e.codec->frame_size > 0 ? e.codec->frame_size : 1024;
    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    // Counts samples per channel: 88200 stereo values make 44100.
    const auto total = static_cast<std::int64_t>(interleaved.size() / static_cast<std::size_t>(channels));
    for (std::int64_t done = 0; done < total;) {
        const int n = static_cast<int>(std::min<std::int64_t>(frameSize, total - done));
        // Drops the previous buffer, which the encoder may still hold a reference to, so each
        // round fills a new one.
        av_frame_unref(e.frame);
        e.frame->nb_samples = n;
        e.frame->format = e.codec->sample_fmt;
        e.frame->sample_rate = kind.sampleRate;
        Check(av_channel_layout_copy(&e.frame->ch_layout, &e.codec->ch_layout), "layout");
        Check(av_frame_get_buffer(e.frame, 0), "frame buffer");
        const auto* in = reinterpret_cast<const std::uint8_t*>(interleaved.data() + done * channels);
        Check(swr_convert(e.resampler, e.frame->data, n, &in, n), "convert");
        // The codec time base is one sample, so the running sample count serves as the timestamp.
        e.frame->pts = done;
        e.Drain(stream, e.frame);
        done += n;
    }
    // Buffered packets have to reach the muxer before the trailer closes the file, or the end of
    // the song would be lost.
    e.Drain(stream, nullptr);
    Check(av_write_trailer(e.output), "trailer");
}

void WriteToneFile(const std::filesystem::path& path, const ToneFileKind& kind, double seconds, int channels,
                   double frequency, bool noise) {
    const auto total = static_cast<std::int64_t>(std::llround(seconds * kind.sampleRate));
    std::vector<float> pcm(static_cast<std::size_t>(total * channels));
    std::uint32_t seed = 1;
    for (std::int64_t i = 0; i < total; ++i) {
        float value = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) /
                                                        kind.sampleRate));
        if (noise) {
            // Unsigned arithmetic wraps by definition, and the fixed seed gives the same noise on
            // every run.
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits scale to 0 up to 1, then to a range from -0.05 up to 0.05.
            value += static_cast<float>(seed >> 8) / 16777216.0f * 0.1f - 0.05f;
        }
        for (int c = 0; c < channels; ++c) pcm[static_cast<std::size_t>(i * channels + c)] = value;
    }
    WriteSongFile(path, kind, pcm, channels);
}

// Each new byte depends only on its position, so results repeat: index 0 becomes 13 and index 1
// becomes 151. A range running past the end is cut off there.
std::string Spoiled(std::string bytes, std::size_t at, std::size_t count) {
    for (std::size_t i = at; i < std::min(bytes.size(), at + count); ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
    return bytes;
}

}  // namespace pulsereel::test
