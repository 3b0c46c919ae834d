#pragma once
// Converts the engine's opaque RGBA frames into the 4:2:0 BT.709 limited-range
// pictures the H.264 stream is tagged with. Fixed-point coefficients: luma per
// pixel, chroma from the mean of each 2x2 block (edge pixels repeat on odd
// sides). Sixteen pixels at a time with SSE2, and a portable path that gives
// the same bytes. Used by the recorder on the thread that commits frames, so a
// frame is read once, straight from the rendered picture.

#include "engine/recorder/FfmpegSupport.h"
#include "engine/render/Texture.h"

namespace pulsereel {

class ColourConverter {
public:
    /// Throws RecorderError for a size outside the recorder's limits.
    ColourConverter(int width, int height);

    /// A picture of the frame's size; `reuse` is written into when nothing else holds it. Throws RecorderError.
    FramePtr Convert(const PixelBuffer& frame, FramePtr reuse) const;

    /// Writes the frame into a YUV 4:2:0 picture of its size (planes with their own strides).
    static void ToI420(const PixelBuffer& frame, AVFrame& picture);

    /// Vector code where the processor has it (on by default); off lets tests compare the two paths.
    static void UseVectors(bool on);

private:
    FramePtr NewPicture() const;

    int width_;
    int height_;
};

}  // namespace pulsereel
