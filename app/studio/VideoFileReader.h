#pragma once
// Reads the pictures of a video file in order with FFmpeg, for the player: the
// picture to show at a play position, decoded forward from the last one (or
// from the key frame before it after a seek back), as premultiplied RGBA.
// 4:2:0 pictures in BT.709 or BT.601, limited or full range: what our recorder
// writes and what most files hold.

#include <filesystem>
#include <string>

#include "engine/av/AvPointers.h"
#include "engine/render/Texture.h"

namespace pulsereel {

class VideoFileReader {
public:
    /// Largest picture side played: beyond every size we export, and a bound on memory.
    static constexpr int kMaxSide = 4096;

    /// Opens the file; `error()` says why when it cannot be played.
    explicit VideoFileReader(const std::filesystem::path& file);
    const std::string& error() const { return error_; }
    bool ok() const { return error_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    double duration() const { return duration_; }

    /// The picture on screen at `seconds`; the texture's pixels change when a new picture
    /// is decoded. Null until the first picture is decoded or when the file is broken.
    const Texture* PictureAt(double seconds);

private:
    bool DecodeNext();
    void Seek(double seconds);
    void Convert(const AVFrame& frame);

    std::string error_;
    InputContextPtr input_;
    CodecContextPtr decoder_;
    PacketPtr packet_;
    FramePtr frame_;
    int stream_ = -1;
    double timeBase_ = 0;
    int width_ = 0, height_ = 0;
    double duration_ = 0;
    Texture picture_;
    bool shown_ = false;
    double shownAt_ = -1;     // play position of the picture in picture_
    double nextAt_ = -1;      // of the decoded frame waiting in frame_, -1 when none
    bool ended_ = false;
};

}  // namespace pulsereel
