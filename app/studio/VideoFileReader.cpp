/*
 * Plays a video file's pictures by position. The constructor opens the file, picks its video
 * stream and sets up the decoder, leaving a reason in error_ when a step fails. PictureAt then
 * pulls frames through DecodeNext, turns those that are due into RGBA with Convert, and keeps one
 * frame that is still early waiting in frame_. Seek resets the decoder and the positions together,
 * since a waiting frame from the old place would otherwise be shown at the new one.
 */
#include "app/studio/VideoFileReader.h"

#include <algorithm>

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace pulsereel {
namespace {

// A plain cast would wrap: 455 would become 199 instead of 255.
std::uint8_t ClampByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

/// Y'CbCr to R'G'B' factors, times 1024.
struct YuvMatrix {
    int rFromV, gFromU, gFromV, bFromU;
};
constexpr YuvMatrix kBt709{1613, -192, -479, 1900};
constexpr YuvMatrix kBt601{1436, -352, -731, 1815};
/// A jump ahead longer than this seeks instead of decoding every picture on the way.
constexpr double kSkipAheadSeconds = 2.0;

}  // namespace

VideoFileReader::VideoFileReader(const std::filesystem::path& file) {
    RouteFfmpegLog();
    AVFormatContext* opened = nullptr;
    // The "file:" prefix names FFmpeg's file protocol, so a colon in the file name is not read as
    // the end of a protocol name.
    if (const int error = avformat_open_input(&opened, ("file:" + file.string()).c_str(), nullptr, nullptr); error < 0) {
        error_ = AvErrorText(error);
        return;
    }
    // Owned only from here on: avformat_open_input frees the context itself when it fails.
    input_.reset(opened);
    if (const int error = avformat_find_stream_info(input_.get(), nullptr); error < 0) {
        error_ = AvErrorText(error);
        return;
    }
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(input_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ < 0 || codec == nullptr) {
        error_ = "no pictures in the file";
        return;
    }
    const AVStream& stream = *input_->streams[stream_];
    width_ = stream.codecpar->width;
    height_ = stream.codecpar->height;
    // Checked before the decoder and the picture buffer are made, as both take their size from the
    // file.
    if (width_ <= 0 || height_ <= 0 || width_ > kMaxSide || height_ > kMaxSide) {
        error_ = "pictures of " + std::to_string(width_) + "x" + std::to_string(height_) + " are not played";
        return;
    }
    decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder_ || avcodec_parameters_to_context(decoder_.get(), stream.codecpar) < 0 ||
        avcodec_open2(decoder_.get(), codec, nullptr) < 0) {
        error_ = "the pictures cannot be decoded";
        return;
    }
    timeBase_ = av_q2d(stream.time_base);
    // The container's duration counts in AV_TIME_BASE units, the stream's in its own time base:
    // 450000 ticks of 1/90000 s are 5 seconds.
    duration_ = input_->duration > 0 ? static_cast<double>(input_->duration) / AV_TIME_BASE
                                     : static_cast<double>(stream.duration) * timeBase_;
    packet_.reset(av_packet_alloc());
    frame_.reset(av_frame_alloc());
    picture_ = Texture(PixelBuffer(width_, height_));
    // Holds because Convert writes 255 into every alpha byte.
    picture_.opaque = true;
}

// Puts the next frame into frame_ and its time into nextAt_. The decoder is asked for a frame
// before it is fed, because one packet may yield no picture or several; EAGAIN means that it wants
// more input.
bool VideoFileReader::DecodeNext() {
    while (!ended_) {
        const int received = avcodec_receive_frame(decoder_.get(), frame_.get());
        if (received == 0) {
            const std::int64_t stamp = frame_->best_effort_timestamp != AV_NOPTS_VALUE ? frame_->best_effort_timestamp : frame_->pts;
            nextAt_ = static_cast<double>(stamp) * timeBase_;
            return true;
        }
        if (received == AVERROR_EOF) {
            ended_ = true;
            break;
        }
        if (received != AVERROR(EAGAIN)) {
            error_ = AvErrorText(received);
            ended_ = true;
            break;
        }
        const int read = av_read_frame(input_.get(), packet_.get());
        if (read < 0) {
            // The frames still held come out of the following receive calls, until AVERROR_EOF
            // ends the loop.
            avcodec_send_packet(decoder_.get(), nullptr);  // drain what the decoder holds
            continue;
        }
        if (packet_->stream_index == stream_) avcodec_send_packet(decoder_.get(), packet_.get());
        // Packets of other streams are released here as well, before the packet is used for the
        // next read.
        av_packet_unref(packet_.get());
    }
    nextAt_ = -1;
    return false;
}

void VideoFileReader::Seek(double seconds) {
    const auto target = static_cast<std::int64_t>(seconds / timeBase_);
    av_seek_frame(input_.get(), stream_, target, AVSEEK_FLAG_BACKWARD);
    // Drops frames from before the jump, and lets a decoder that was drained at the end of the
    // file take packets again.
    avcodec_flush_buffers(decoder_.get());
    ended_ = false;
    nextAt_ = -1;
    // shown_ stays as it is, so the old picture remains available until a new one is converted.
    shownAt_ = -1;
}

const Texture* VideoFileReader::PictureAt(double seconds) {
    if (!decoder_ || !error_.empty()) return shown_ ? &picture_ : nullptr;
    // Back, or far ahead: from the key frame before the position rather than through every picture.
    if (shown_ && (seconds < shownAt_ || seconds > shownAt_ + kSkipAheadSeconds)) Seek(seconds);
    // Pictures due by `seconds` are decoded in turn; each is converted, so the last one shows.
    while (true) {
        if (nextAt_ < 0 && !DecodeNext()) break;
        // With pictures at 0, 0.04 and 0.08 s, a position of 0.05 converts the first two and
        // leaves the third in frame_. The very first picture is shown even when it is due later.
        if (shown_ && nextAt_ > seconds) break;
        shownAt_ = nextAt_;
        nextAt_ = -1;
        Convert(*frame_);
        shown_ = true;
    }
    return shown_ ? &picture_ : nullptr;
}

void VideoFileReader::Convert(const AVFrame& frame) {
    const auto format = static_cast<AVPixelFormat>(frame.format);
    if (format != AV_PIX_FMT_YUV420P && format != AV_PIX_FMT_YUVJ420P) {
        const char* name = av_get_pix_fmt_name(format);
        error_ = std::string("pictures in ") + (name != nullptr ? name : "an unknown format") + " are not played";
        return;
    }
    // The loops below run over width_ and height_, so a smaller frame would be read past its
    // planes.
    if (frame.width != width_ || frame.height != height_) {
        error_ = "the picture size changes inside the file";
        return;
    }
    const bool full = format == AV_PIX_FMT_YUVJ420P || frame.color_range == AVCOL_RANGE_JPEG;
    // Any other colour space, an unspecified one included, is taken as BT.709.
    const YuvMatrix& m = frame.colorspace == AVCOL_SPC_BT470BG || frame.colorspace == AVCOL_SPC_SMPTE170M ? kBt601 : kBt709;
    // Limited range stretches 16..235 (luma) and 16..240 (chroma) to the full scale.
    const int yScale = full ? 1024 : 1192, yOffset = full ? 0 : 16;
    const int cScale = full ? 1024 : 1166;
    PixelBuffer& out = picture_.pixels();
    for (int y = 0; y < height_; ++y) {
        // Steps by linesize, not width, because FFmpeg may pad its rows. Chroma has half the rows
        // and columns: picture rows 6 and 7 both use chroma row 3.
        const std::uint8_t* luma = frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
        const std::uint8_t* cb = frame.data[1] + static_cast<std::ptrdiff_t>(y / 2) * frame.linesize[1];
        const std::uint8_t* cr = frame.data[2] + static_cast<std::ptrdiff_t>(y / 2) * frame.linesize[2];
        std::uint8_t* row = out.Row(y);
        for (int x = 0; x < width_; ++x) {
            // Luma stays times 1024 while chroma is scaled back, so that after the matrix factors
            // both sides are times 1024; 512 rounds the shift. Limited-range luma 235 without
            // chroma gives 219 * 1192 = 261048, which comes out as 255.
            const int l = (luma[x] - yOffset) * yScale;
            const int u = (cb[x / 2] - 128) * cScale / 1024;
            const int v = (cr[x / 2] - 128) * cScale / 1024;
            row[x * 4 + 0] = ClampByte((l + m.rFromV * v + 512) >> 10);
            row[x * 4 + 1] = ClampByte((l + m.gFromU * u + m.gFromV * v + 512) >> 10);
            row[x * 4 + 2] = ClampByte((l + m.bFromU * u + 512) >> 10);
            row[x * 4 + 3] = 255;
        }
    }
}

}  // namespace pulsereel
