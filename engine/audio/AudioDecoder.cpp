#include "engine/audio/AudioDecoder.h"

#include "engine/audio/SongCompleteness.h"
#include "engine/av/AvPointers.h"
#include "engine/media/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

namespace pulsereel {
namespace {

// Containers users' songs come in. Anything else (playlists, concat lists, image or
// subtitle formats) is refused before it can ask to open further files.
constexpr const char* kAllowedFormats =
    "mp3,mov,mp4,m4a,3gp,3g2,mj2,aac,ogg,flac,wav,w64,aiff,matroska,webm,caf,asf,amr,ac3,eac3";
// Size of the buffer FFmpeg reads the input through.
constexpr int kIoBufferBytes = 64 * 1024;
// Highest input rate we resample from: above the 768 kHz of studio PCM, a rate is a
// broken header, and FFmpeg's resampler would build gigabytes of filter for it.
constexpr int kMaxInputSampleRate = 768000;
// Lowest bit rate a real song is coded at (AMR speech goes down to 4.75 kbit/s). A header
// that announces more seconds than the file could hold at this rate is not believed.
constexpr double kMinPlausibleBitsPerSecond = 4000.0;
// Largest single block FFmpeg may allocate. Its demuxers size some buffers from header
// fields (a 4 GB RIFF info chunk in a 4 KB file); no real song needs more than this in one
// piece. The limit is process-wide, which suits every other FFmpeg user of the engine too.
constexpr std::size_t kMaxFfmpegAllocationBytes = std::size_t{256} << 20;

// The bytes of one input, read through FFmpeg's I/O callbacks.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual int Read(std::uint8_t* buffer, int size) = 0;
    virtual std::int64_t Seek(std::int64_t offset, int whence) = 0;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    int Read(std::uint8_t* buffer, int size) override {
        const auto left = static_cast<std::int64_t>(bytes_.size()) - position_;
        const auto n = static_cast<int>(std::min<std::int64_t>(size, left));
        if (n <= 0) return AVERROR_EOF;
        std::memcpy(buffer, bytes_.data() + position_, static_cast<std::size_t>(n));
        position_ += n;
        return n;
    }
    std::int64_t Seek(std::int64_t offset, int whence) override {
        const auto size = static_cast<std::int64_t>(bytes_.size());
        if (whence == AVSEEK_SIZE) return size;
        const std::int64_t base = whence == SEEK_CUR ? position_ : whence == SEEK_END ? size : 0;
        if (offset > size - base || base + offset < 0) return AVERROR(EINVAL);
        position_ = base + offset;
        return position_;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::int64_t position_ = 0;
};

class FileSource final : public ByteSource {
public:
    FileSource(std::FILE* file, std::int64_t size) : file_(file), size_(std::min(size, kMaxAudioFileBytes)) {}
    ~FileSource() override { std::fclose(file_); }
    int Read(std::uint8_t* buffer, int size) override {
        const auto left = size_ - position_;
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(size, left));
        if (want == 0) return AVERROR_EOF;
        const std::size_t n = std::fread(buffer, 1, want, file_);
        if (n == 0) return std::ferror(file_) ? AVERROR(EIO) : AVERROR_EOF;
        position_ += static_cast<std::int64_t>(n);
        return static_cast<int>(n);
    }
    std::int64_t Seek(std::int64_t offset, int whence) override {
        if (whence == AVSEEK_SIZE) return size_;
        const std::int64_t base = whence == SEEK_CUR ? position_ : whence == SEEK_END ? size_ : 0;
        if (offset > size_ - base || base + offset < 0) return AVERROR(EINVAL);
        if (fseeko(file_, static_cast<off_t>(base + offset), SEEK_SET) != 0) return AVERROR(errno);
        position_ = base + offset;
        return position_;
    }

private:
    std::FILE* file_;
    std::int64_t size_;
    std::int64_t position_ = 0;
};

int ReadCallback(void* opaque, std::uint8_t* buffer, int size) {
    return static_cast<ByteSource*>(opaque)->Read(buffer, size);
}

std::int64_t SeekCallback(void* opaque, std::int64_t offset, int whence) {
    return static_cast<ByteSource*>(opaque)->Seek(offset, whence & ~AVSEEK_FORCE);
}

// Demuxers that reference other files (playlists, references in QuickTime) would
// otherwise open them on the user's behalf.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

std::string TooLongText() {
    return "longer than the " + std::to_string(static_cast<int>(kMaxClipSeconds / 60)) + "-minute limit";
}

// Converts decoded frames of whatever layout, format and rate into the output format,
// appending to one interleaved float buffer. Reconfigures when the stream changes shape
// (chained Ogg files do).
class Converter {
public:
    Converter(const AudioFormat& format, std::int64_t maxFrames)
        : outRate_(format.sampleRate), outChannels_(ChannelCount(format.speakerMode)), maxFrames_(maxFrames) {}

    // False with `error` set when the input cannot be converted or is too long.
    bool Add(const AVFrame& frame, std::string& error) {
        if (!Matches(frame)) {
            if (!Flush(error) || !Configure(frame, error)) return false;
        }
        return Convert(const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples, error);
    }

    bool Flush(std::string& error) { return !resampler_ || Convert(nullptr, 0, error); }

    // Sizes the buffer once for the announced length, so a long song is not copied
    // through doubling reallocations (which would briefly need three times its size).
    void Reserve(double seconds) {
        const auto expected = std::min<std::int64_t>(maxFrames_, static_cast<std::int64_t>((seconds + 1.0) * outRate_));
        samples_.reserve(static_cast<std::size_t>(expected) * static_cast<std::size_t>(outChannels_));
    }

    std::vector<float> Take() { return std::move(samples_); }
    std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size()) / outChannels_; }

private:
    bool Matches(const AVFrame& frame) const {
        return resampler_ && frame.format == inFormat_ && frame.sample_rate == inRate_ &&
               frame.ch_layout.nb_channels == inChannels_;
    }

    bool Configure(const AVFrame& frame, std::string& error) {
        AVChannelLayout in{};
        if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&frame.ch_layout) == 0) {
            av_channel_layout_default(&in, frame.ch_layout.nb_channels);
        } else if (av_channel_layout_copy(&in, &frame.ch_layout) < 0) {
            error = "unsupported channel layout";
            return false;
        }
        AVChannelLayout out{};
        av_channel_layout_default(&out, outChannels_);
        SwrContext* raw = nullptr;
        int rc = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_FLT, outRate_, &in,
                                     static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
        resampler_.reset(raw);
        const int inChannels = in.nb_channels;
        av_channel_layout_uninit(&in);
        av_channel_layout_uninit(&out);
        // Between mono and stereo we copy or average, as players do; FFmpeg's default
        // matrix would play a mono song 3 dB quieter and a stereo one 3 dB louder in mono.
        if (rc >= 0 && inChannels == 1 && outChannels_ == 2) {
            const double duplicate[] = {1.0, 1.0};
            rc = swr_set_matrix(resampler_.get(), duplicate, 1);
        } else if (rc >= 0 && inChannels == 2 && outChannels_ == 1) {
            const double average[] = {0.5, 0.5};
            rc = swr_set_matrix(resampler_.get(), average, 2);
        }
        if (frame.sample_rate <= 0 || frame.sample_rate > kMaxInputSampleRate) rc = AVERROR(EINVAL);
        if (rc >= 0) rc = swr_init(resampler_.get());
        if (rc < 0) {
            resampler_.reset();
            error = "unsupported sample format or rate (" + AvErrorText(rc) + ")";
            return false;
        }
        inFormat_ = frame.format;
        inRate_ = frame.sample_rate;
        inChannels_ = frame.ch_layout.nb_channels;
        return true;
    }

    bool Convert(const std::uint8_t** in, int inFrames, std::string& error) {
        const int room = swr_get_out_samples(resampler_.get(), inFrames);
        if (room < 0) {
            error = "resampling failed (" + AvErrorText(room) + ")";
            return false;
        }
        // Checked before growing: a tiny input rate turns one frame into minutes of output.
        if (frames() + room > maxFrames_) return TooLong(error);
        const std::size_t used = samples_.size();
        samples_.resize(used + static_cast<std::size_t>(room) * static_cast<std::size_t>(outChannels_));
        auto* out = reinterpret_cast<std::uint8_t*>(samples_.data() + used);
        const int made = swr_convert(resampler_.get(), &out, room, in, inFrames);
        if (made < 0) {
            error = "resampling failed (" + AvErrorText(made) + ")";
            return false;
        }
        samples_.resize(used + static_cast<std::size_t>(made) * static_cast<std::size_t>(outChannels_));
        return true;
    }

    static bool TooLong(std::string& error) {
        error = TooLongText();
        return false;
    }

    int outRate_;
    int outChannels_;
    std::int64_t maxFrames_;
    ResamplerPtr resampler_;
    int inFormat_ = -1;
    int inRate_ = 0;
    int inChannels_ = 0;
    std::vector<float> samples_;
};

// The length the container announces in seconds, or a negative value when it only
// guessed it from the bit rate (such guesses are too rough to tell a truncated file).
double AnnouncedSeconds(const AVFormatContext& input, const AVStream& stream) {
    if (input.duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) return -1.0;
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0) return static_cast<double>(stream.duration) * av_q2d(stream.time_base);
    if (input.duration != AV_NOPTS_VALUE && input.duration > 0) return static_cast<double>(input.duration) / AV_TIME_BASE;
    return -1.0;
}

AudioDecodeResult Fail(std::string error) { return {nullptr, std::move(error)}; }

bool HasOggEndPage(ByteSource& source) {
    const std::int64_t size = source.Seek(0, AVSEEK_SIZE);
    const std::int64_t from = std::max<std::int64_t>(0, size - static_cast<std::int64_t>(kOggTailBytes));
    if (size <= 0 || source.Seek(from, SEEK_SET) != from) return false;
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(size - from));
    for (std::size_t done = 0; done < tail.size();) {
        const int n = source.Read(tail.data() + done, static_cast<int>(tail.size() - done));
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return OggEndsWithEndPage(tail);
}

AudioDecodeResult Decode(ByteSource& source, const std::string& name, const AudioFormat& format,
                         const std::stop_token& stop);

// A song that does not fit in memory is an error like any other, not the end of the app.
AudioDecodeResult DecodeWithinMemory(ByteSource& source, const std::string& name, const AudioFormat& format,
                                     const std::stop_token& stop) {
    try {
        return Decode(source, name, format, stop);
    } catch (const std::bad_alloc&) {
        return Fail("not enough memory to decode " + name);
    }
}

AudioDecodeResult Decode(ByteSource& source, const std::string& name, const AudioFormat& format,
                         const std::stop_token& stop) {
    if (format.sampleRate <= 0) return Fail("invalid output sample rate");
    RouteFfmpegLog();
    static const bool allocationsCapped = [] {
        av_max_alloc(kMaxFfmpegAllocationBytes);
        return true;
    }();
    (void)allocationsCapped;
    auto* ioBuffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
    IoContextPtr io(
        avio_alloc_context(ioBuffer, kIoBufferBytes, 0, &source, ReadCallback, nullptr, SeekCallback));
    if (!io) {
        av_free(ioBuffer);
        return Fail("out of memory");
    }
    AVFormatContext* rawInput = avformat_alloc_context();
    if (!rawInput) return Fail("out of memory");
    rawInput->pb = io.get();
    rawInput->flags |= AVFMT_FLAG_CUSTOM_IO;
    rawInput->format_whitelist = av_strdup(kAllowedFormats);
    rawInput->io_open = RefuseNestedOpen;
    // On failure avformat_open_input frees the context itself.
    int rc = avformat_open_input(&rawInput, name.c_str(), nullptr, nullptr);
    if (rc < 0) return Fail("not a readable audio file (" + AvErrorText(rc) + ")");
    InputContextPtr input(rawInput);
    rc = avformat_find_stream_info(input.get(), nullptr);
    if (rc < 0) return Fail("cannot read the stream layout (" + AvErrorText(rc) + ")");

    const AVCodec* codec = nullptr;
    const int streamIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (streamIndex < 0 || !codec) return Fail(streamIndex == AVERROR_DECODER_NOT_FOUND ? "no decoder for its audio" : "no audio in the file");
    const AVStream& stream = *input->streams[streamIndex];
    CodecContextPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder) return Fail("out of memory");
    rc = avcodec_parameters_to_context(decoder.get(), stream.codecpar);
    if (rc >= 0) rc = avcodec_open2(decoder.get(), codec, nullptr);
    if (rc < 0) return Fail("cannot open the audio decoder (" + AvErrorText(rc) + ")");

    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    if (!packet || !frame) return Fail("out of memory");
    const auto maxFrames = static_cast<std::int64_t>(kMaxClipSeconds * format.sampleRate);
    const double announced = AnnouncedSeconds(*input, stream);
    const double fileSeconds = static_cast<double>(avio_size(input->pb)) * 8.0 / kMinPlausibleBitsPerSecond;
    const bool believable = announced > 0 && announced <= fileSeconds;
    // Refused before a minute of it is decoded, when the file says how long it is.
    if (believable && announced > kMaxClipSeconds) {
        const auto minutes = static_cast<int>(announced / 60);
        return Fail(TooLongText() + " (it lasts " + std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) +
                    " min)");
    }
    Converter converter(format, maxFrames);
    if (believable) converter.Reserve(announced);
    SongCompleteness completeness;
    completeness.AddPadding(stream.codecpar->initial_padding + stream.codecpar->trailing_padding,
                            stream.codecpar->sample_rate);
    // Decoded frames are trimmed of the encoder's delay, so the codec's own frame counts too.
    completeness.AddFrame(stream.codecpar->frame_size, stream.codecpar->sample_rate);
    std::string error;

    // Returns false when decoding must stop (`error` is then set); `refused` tells
    // whether the decoder found the data invalid, which the completeness check weighs.
    bool refused = false;
    auto drain = [&]() -> bool {
        while ((rc = avcodec_receive_frame(decoder.get(), frame.get())) >= 0) {
            completeness.AddFrame(frame->nb_samples, frame->sample_rate);
            const bool ok = converter.Add(*frame, error);
            av_frame_unref(frame.get());
            if (!ok) return false;
        }
        refused = refused || (rc != AVERROR(EAGAIN) && rc != AVERROR_EOF);
        return true;
    };
    while ((rc = av_read_frame(input.get(), packet.get())) >= 0) {
        if (stop.stop_requested()) return Fail("cancelled");
        if (packet->stream_index == streamIndex) {
            const int sent = avcodec_send_packet(decoder.get(), packet.get());
            refused = sent < 0 && sent != AVERROR(EAGAIN);
            if (!drain()) return Fail(error);
            completeness.AddPacket(*packet, stream.time_base, refused);
        }
        av_packet_unref(packet.get());
    }
    if (rc == AVERROR_INVALIDDATA) return Fail(CorruptAfterText(static_cast<double>(converter.frames()) / format.sampleRate));
    if (rc != AVERROR_EOF) return Fail("cannot read the whole file (" + AvErrorText(rc) + ")");
    avcodec_send_packet(decoder.get(), nullptr);
    if (!drain() || !converter.Flush(error)) return Fail(error);

    const std::int64_t frames = converter.frames();
    if (frames == 0) return Fail("no audio samples in the file");
    const double decoded = static_cast<double>(frames) / format.sampleRate;
    const bool endPageMissing = std::strcmp(input->iformat->name, "ogg") == 0 && !HasOggEndPage(source);
    if (std::string fault = completeness.Verdict(decoded, announced, endPageMissing); !fault.empty())
        return Fail(fault);
    return {std::make_shared<AudioClip>(name, converter.Take(), ChannelCount(format.speakerMode), format.sampleRate), {}};
}

}  // namespace

AudioDecodeResult DecodeAudioFile(const std::filesystem::path& path, const AudioFormat& format, std::stop_token stop) {
    const std::string name = path.filename().string();
    // Directories, pipes and devices are refused: a pipe would block the reader forever.
    RegularFile opened(path);
    if (!opened.isOpen()) {
        if (opened.errorNumber() == ENOENT) return Fail("no such file: " + path.string());
        if (opened.errorNumber() == 0) return Fail("not a regular file: " + path.string());
        return Fail("cannot open " + path.string() + ": " + std::strerror(opened.errorNumber()));
    }
    if (opened.size() == 0) return Fail("empty file: " + path.string());
    std::FILE* file = ::fdopen(opened.descriptor(), "rb");
    if (!file) return Fail("cannot open " + path.string() + ": " + std::strerror(errno));
    opened.Release();  // the stream closes it now
    FileSource source(file, static_cast<std::int64_t>(opened.size()));
    return DecodeWithinMemory(source, name, format, stop);
}

AudioDecodeResult DecodeAudioBytes(std::span<const std::uint8_t> bytes, const std::string& name,
                                   const AudioFormat& format, std::stop_token stop) {
    if (bytes.empty()) return Fail("empty file: " + name);
    MemorySource source(bytes);
    return DecodeWithinMemory(source, name, format, stop);
}

}  // namespace pulsereel
