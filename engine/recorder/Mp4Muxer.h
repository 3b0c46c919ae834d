#pragma once
// The MP4 container of a recording: streams added from opened encoders,
// packets written from the encoder threads (serialised here), and the trailer
// that moves the index to the front so players can start before the end.
// FFmpeg's I/O errors are sticky and may only show at the trailer or the
// close, so both are checked.
//
// The file is a plain MP4, not a fragmented one: a recording is only ever
// wanted whole (an abandoned or crashed export is thrown away and made
// again from its composition, faster than realtime), the host's player and
// the platform's media scanner handle a plain MP4 with the index in front
// best, and fragments would cost a remux at the end to get that file.

#include <filesystem>
#include <mutex>

#include "engine/recorder/FfmpegSupport.h"

namespace pulsereel {

class Mp4Muxer {
public:
    /// Throws RecorderError.
    explicit Mp4Muxer(const std::filesystem::path& file);
    ~Mp4Muxer();
    Mp4Muxer(const Mp4Muxer&) = delete;
    Mp4Muxer& operator=(const Mp4Muxer&) = delete;

    /// Adds a stream carrying what the opened encoder makes; returns its index.
    int AddStream(const AVCodecContext& encoder, AVRational frameRate);
    /// Opens the file and writes the header. Throws RecorderError.
    void Start();
    /// Thread-safe. Takes the packet's data; its stamps are in the encoder's time base. Throws RecorderError.
    void Write(AVPacket& packet, int stream, AVRational encoderTimeBase);
    /// Writes the trailer and closes the file, checking both. Throws RecorderError.
    void Finish();
    /// Closes the file as it is, without a trailer.
    void Close();

private:
    std::mutex mutex_;
    AVFormatContext* format_ = nullptr;
    bool started_ = false;
};

}  // namespace pulsereel
