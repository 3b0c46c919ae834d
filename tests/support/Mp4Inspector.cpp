/*
 * Looks at a media file in three ways. Inspect walks the top-level boxes itself, then lets
 * libavformat report the streams and counts the video packets without decoding them.
 * DecodePictures and DecodeSound share DecodeStream, which feeds one stream's packets to a decoder
 * and hands each frame to a callback that copies out what it needs. Each call opens the file
 * afresh, so the calls can come in any order.
 */
#include "tests/support/Mp4Inspector.h"

#include <fstream>
#include <memory>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace pulsereel::test {
namespace {

struct Input {
    AVFormatContext* format = nullptr;
    explicit Input(const std::filesystem::path& file) {
        if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0)
            throw std::runtime_error("cannot open " + file.string());
        if (avformat_find_stream_info(format, nullptr) < 0) throw std::runtime_error("no stream info");
    }
    ~Input() { avformat_close_input(&format); }
};

struct Decoder {
    AVCodecContext* context = nullptr;
    Decoder(const AVStream& stream) {
        const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
        context = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(context, stream.codecpar);
        // Tells the decoder the unit of packet timestamps, which it needs when it has to shift
        // them, as when audio priming samples are skipped.
        context->pkt_timebase = stream.time_base;
        context->thread_count = 1;
        if (avcodec_open2(context, codec, nullptr) < 0) throw std::runtime_error("cannot open a decoder");
    }
    ~Decoder() { avcodec_free_context(&context); }
};

// Hops from box to box without reading their contents: each starts with a 4-byte big-endian size
// and a 4-byte type. After a 32-byte "ftyp" at 0, the next header is read at 32. Whichever of the
// two boxes turns up first decides; a file that ends before either gives false.
bool MoovBeforeMdat(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::uint64_t offset = 0;
    for (;;) {
        unsigned char header[16];
        in.seekg(static_cast<std::streamoff>(offset));
        if (!in.read(reinterpret_cast<char*>(header), 8)) return false;
        std::uint64_t size = (std::uint64_t{header[0]} << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
        const std::string type(reinterpret_cast<char*>(header + 4), 4);
        if (type == "moov") return true;
        if (type == "mdat") return false;
        // A size of 1 means that the real size follows as 64 bits. It too counts from the start of
        // the box, so the step below works for both forms.
        if (size == 1) {
            if (!in.read(reinterpret_cast<char*>(header + 8), 8)) return false;
            size = 0;
            for (int i = 8; i < 16; ++i) size = (size << 8) | header[i];
        }
        // A box cannot be smaller than its own header. This also catches size 0, a box reaching to
        // the end of the file, which would keep the loop at the same offset.
        if (size < 8) return false;
        offset += size;
    }
}

// Calls `take` with each decoded frame of the first stream of `type`.
template <typename Take>
void DecodeStream(const std::filesystem::path& file, AVMediaType type, Take take) {
    Input input(file);
    // Takes the stream that libavformat rates best among those of this type.
    const int index = av_find_best_stream(input.format, type, -1, -1, nullptr, 0);
    if (index < 0) throw std::runtime_error("no such stream");
    const AVStream& stream = *input.format->streams[index];
    Decoder decoder(stream);
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(), [](AVPacket* p) { av_packet_free(&p); });
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    const auto receive = [&] {
        // One packet may give no frame or several, so frames are drawn until the decoder wants
        // more input or is finished.
        while (avcodec_receive_frame(decoder.context, frame.get()) == 0) {
            take(*frame, av_q2d(stream.time_base));
            // The frame's buffers are released here, so `take` must copy whatever it wants to
            // keep.
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(input.format, packet.get()) == 0) {
        if (packet->stream_index == index) {
            avcodec_send_packet(decoder.context, packet.get());
            receive();
        }
        av_packet_unref(packet.get());
    }
    // A null packet flushes the decoder. Frames it still holds back, for reordering for instance,
    // come out only now; without this the last pictures would be missing.
    avcodec_send_packet(decoder.context, nullptr);
    receive();
}

}  // namespace

FileFacts Inspect(const std::filesystem::path& file) {
    FileFacts facts;
    facts.indexAtFront = MoovBeforeMdat(file);
    Input input(file);
    // The container's duration is in microseconds: 2500000 becomes 2.5 seconds.
    facts.duration = input.format->duration / static_cast<double>(AV_TIME_BASE);
    for (unsigned i = 0; i < input.format->nb_streams; ++i) {
        const AVStream& stream = *input.format->streams[i];
        const AVCodecParameters& p = *stream.codecpar;
        // Stream durations count in the stream's own time base: 180000 ticks of 1/90000 are 2
        // seconds.
        const double duration = stream.duration * av_q2d(stream.time_base);
        if (p.codec_type == AVMEDIA_TYPE_VIDEO) {
            ++facts.videoStreams;
            facts.video.codec = avcodec_get_name(p.codec_id);
            facts.video.width = p.width;
            facts.video.height = p.height;
            facts.video.frameRate = av_q2d(stream.avg_frame_rate);
            facts.video.duration = duration;
            facts.video.range = p.color_range;
            facts.video.matrix = p.color_space;
            facts.video.pixelFormat = static_cast<AVPixelFormat>(p.format);
        } else if (p.codec_type == AVMEDIA_TYPE_AUDIO) {
            ++facts.audioStreams;
            facts.audio.codec = avcodec_get_name(p.codec_id);
            facts.audio.sampleRate = p.sample_rate;
            facts.audio.channels = p.ch_layout.nb_channels;
            facts.audio.duration = duration;
        } else {
            ++facts.otherStreams;
        }
    }
    AVPacket* packet = av_packet_alloc();
    // Packets that libavformat read ahead to probe the streams are handed out again here, so the
    // counts start at the first packet.
    while (av_read_frame(input.format, packet) == 0) {
        if (input.format->streams[packet->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            // The index is stored before the count goes up, so the first packet is number 0.
            if (packet->flags & AV_PKT_FLAG_KEY) facts.video.keyframes.push_back(facts.video.packets);
            ++facts.video.packets;
            facts.video.bytes += packet->size;
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return facts;
}

std::vector<DecodedPicture> DecodePictures(const std::filesystem::path& file) {
    std::vector<DecodedPicture> pictures;
    DecodeStream(file, AVMEDIA_TYPE_VIDEO, [&](const AVFrame& frame, double timeBase) {
        DecodedPicture picture;
        picture.time = frame.best_effort_timestamp * timeBase;
        double lumaSum = 0;
        for (int plane = 0; plane < 3; ++plane) {
            // Reads the planes as 8-bit 4:2:0, with chroma sides halved and rounded up. A 5x3
            // picture gives 15 luma bytes and two chroma planes of 3x2, 27 bytes in all.
            const int w = plane == 0 ? frame.width : (frame.width + 1) / 2;
            const int h = plane == 0 ? frame.height : (frame.height + 1) / 2;
            for (int y = 0; y < h; ++y) {
                // Rows in a frame may be padded, so they are found by linesize, while only `w`
                // bytes of each are copied.
                const std::uint8_t* row = frame.data[plane] + static_cast<std::ptrdiff_t>(y) * frame.linesize[plane];
                picture.yuv.insert(picture.yuv.end(), row, row + w);
                if (plane == 0)
                    for (int x = 0; x < w; ++x) lumaSum += row[x];
            }
        }
        picture.meanLuma = lumaSum / (static_cast<double>(frame.width) * frame.height);
        pictures.push_back(std::move(picture));
    });
    return pictures;
}

DecodedSound DecodeSound(const std::filesystem::path& file) {
    DecodedSound sound;
    bool first = true;
    DecodeStream(file, AVMEDIA_TYPE_AUDIO, [&](const AVFrame& frame, double timeBase) {
        if (first) {
            sound.sampleRate = frame.sample_rate;
            // Only the first frame's time is kept; the samples of later frames are simply appended
            // after it.
            sound.start = frame.best_effort_timestamp * timeBase;
            first = false;
        }
        // In planar float, the first data pointer holds the first channel alone. In an interleaved
        // format the same copy would mix the channels, so other formats are refused.
        if (frame.format != AV_SAMPLE_FMT_FLTP) throw std::runtime_error("unexpected decoded sample format");
        const float* samples = reinterpret_cast<const float*>(frame.extended_data[0]);
        sound.mono.insert(sound.mono.end(), samples, samples + frame.nb_samples);
    });
    return sound;
}

}  // namespace pulsereel::test
