#pragma once
// A picture in memory: RGBA, 8 bits per channel, colour PREMULTIPLIED by alpha
// (the one convention of the whole engine: decoders premultiply on load, the
// renderer blends premultiplied, read-back of opaque pictures is plain RGBA).
//
// A texture reports the size of the picture it was made from. Its pixels may be
// a reduced copy of that picture (large photos are decoded smaller, once, for
// the output they are drawn into); drawing maps the reported size onto them.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pulsereel {

struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes, rows top to bottom

    PixelBuffer() = default;
    PixelBuffer(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    std::uint8_t* Row(int y) { return rgba.data() + static_cast<std::size_t>(y) * width * 4; }
    const std::uint8_t* Row(int y) const { return rgba.data() + static_cast<std::size_t>(y) * width * 4; }
};

class Texture {
public:
    /// Which content the pixels hold: a new stamp whenever they may change,
    /// never one another texture had, so a drawing of the same texture with
    /// the same stamp shows the same texels.
    using Stamp = std::uint64_t;

    Texture() = default;
    /// A texture whose pixels are the picture at full size.
    explicit Texture(PixelBuffer pixels) : width_(pixels.width), height_(pixels.height), pixels_(std::move(pixels)) {}
    /// A texture that reports width x height but holds a reduced copy.
    Texture(int reportedWidth, int reportedHeight, PixelBuffer reduced)
        : width_(reportedWidth), height_(reportedHeight), pixels_(std::move(reduced)) {}

    int width() const { return width_; }    ///< reported width in pixels
    int height() const { return height_; }  ///< reported height in pixels
    const PixelBuffer& pixels() const { return pixels_; }
    /// For writing: the texture takes a new stamp.
    PixelBuffer& pixels() {
        stamp_ = NextStamp();
        return pixels_;
    }
    Stamp stamp() const { return stamp_; }

    std::string name;
    /// Every pixel has alpha 255 (a decoded JPEG, a painted photo): the renderer
    /// skips what lies wholly under it. Default false.
    bool opaque = false;

private:
    static Stamp NextStamp() {
        static std::atomic<Stamp> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    int width_ = 0;
    int height_ = 0;
    PixelBuffer pixels_;
    Stamp stamp_ = NextStamp();
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace pulsereel
