#pragma once
// An off-screen picture a camera draws into (or the screen). Its colour pixels
// are a Texture, so picture elements can show it anywhere, also in several places
// in one frame. The depth flag is carried for backends that test depth; the
// software device orders 2D draws by sorting and keeps no depth plane.

#include <memory>

#include "engine/render/Texture.h"

namespace pulsereel {

class RenderTarget {
public:
    /// Largest side accepted: beyond the biggest preview and export pictures
    /// (1440 x 2560) with room to spare, and small enough to never exhaust memory.
    static constexpr int kMaxSide = 8192;

    /// A transparent black picture; the sizes must be within 1..kMaxSide.
    RenderTarget(int width, int height, int depthBits);

    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }
    /// Requested depth precision in bits (0: none).
    int depthBits() const { return depthBits_; }
    bool hasDepth() const { return depthBits_ > 0; }

    /// The picture as a texture, for picture elements that show this target.
    const TexturePtr& texture() const { return texture_; }
    PixelBuffer& pixels() { return texture_->pixels(); }
    const PixelBuffer& pixels() const { return texture_->pixels(); }

private:
    TexturePtr texture_;
    int depthBits_ = 0;
};

using RenderTargetPtr = std::shared_ptr<RenderTarget>;

}  // namespace pulsereel
