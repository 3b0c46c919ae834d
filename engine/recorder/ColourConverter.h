#pragma once
// Converts the engine's opaque RGBA frames into the 4:2:0 BT.709 limited-range
// pictures the H.264 stream is tagged with, on libswscale's slice threads.
// Used by the recorder's conversion worker only.

#include "engine/recorder/FfmpegSupport.h"
#include "engine/render/Texture.h"

struct SwsContext;

namespace pulsereel {

class ColourConverter {
public:
    /// Throws RecorderError.
    ColourConverter(int width, int height, int threads);
    ~ColourConverter();
    ColourConverter(const ColourConverter&) = delete;
    ColourConverter& operator=(const ColourConverter&) = delete;

    /// A picture of the frame's size; `reuse` is written into when nothing else holds it. Throws RecorderError.
    FramePtr Convert(const PixelBuffer& frame, FramePtr reuse);

private:
    FramePtr NewPicture() const;

    int width_;
    int height_;
    SwsContext* context_ = nullptr;
};

}  // namespace pulsereel
