/*
 * Carries one FFmpeg output context from allocation through streams, header and packets to the
 * trailer. Streams must be added before Start, because the header describes them. The mutex
 * serialises packets, trailer and close, and started_ tells Close whether a file is open to
 * release.
 */
#include "engine/recorder/Mp4Muxer.h"

#include "engine/recorder/RecorderError.h"

namespace pulsereel {

Mp4Muxer::Mp4Muxer(const std::filesystem::path& file) {
    // "file:" keeps FFmpeg from reading a protocol out of a folder name with a colon.
    const std::string url = "file:" + file.string();
    CheckAv(avformat_alloc_output_context2(&format_, nullptr, "mp4", url.c_str()), "cannot set up the MP4 container");
}

Mp4Muxer::~Mp4Muxer() {
    Close();
    avformat_free_context(format_);
}

void Mp4Muxer::Close() {
    std::lock_guard lock(mutex_);
    if (started_) avio_closep(&format_->pb);
    started_ = false;
}

int Mp4Muxer::AddStream(const AVCodecContext& encoder, AVRational frameRate) {
    AVStream* stream = avformat_new_stream(format_, nullptr);
    if (!stream) throw RecorderError("out of memory for a stream");
    CheckAv(avcodec_parameters_from_context(stream->codecpar, &encoder), "cannot describe a stream");
    stream->time_base = encoder.time_base;
    stream->avg_frame_rate = frameRate;
    return stream->index;
}

void Mp4Muxer::Start() {
    CheckAv(avio_open2(&format_->pb, format_->url, AVIO_FLAG_WRITE, nullptr, nullptr), "cannot open the output file");
    // Set before the header is written, so that Close still releases the opened file when the
    // header fails.
    started_ = true;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    const int result = avformat_write_header(format_, &options);
    av_dict_free(&options);
    CheckAv(result, "cannot write the MP4 header");
}

void Mp4Muxer::Write(AVPacket& packet, int stream, AVRational encoderTimeBase) {
    std::lock_guard lock(mutex_);
    packet.stream_index = stream;
    // The base is read from the stream here because writing the header may change it: if it is
    // 1/15360, stamp 3 in 1/30 becomes 1536.
    av_packet_rescale_ts(&packet, encoderTimeBase, format_->streams[stream]->time_base);
    CheckAv(av_interleaved_write_frame(format_, &packet), "cannot write to the output file");
}

void Mp4Muxer::Finish() {
    std::lock_guard lock(mutex_);
    const int trailer = av_write_trailer(format_);
    // Read before the close, which frees pb. All three results are checked after it, so a throw
    // leaves no file open.
    const int sticky = format_->pb->error;
    started_ = false;
    const int closed = avio_closep(&format_->pb);
    CheckAv(trailer, "cannot finish the MP4 file");
    CheckAv(sticky, "cannot write to the output file");
    CheckAv(closed, "cannot close the output file");
}

}  // namespace pulsereel
