#pragma once
// An off-screen picture a camera draws into (or the screen). Its colour pixels
// are a Texture, so picture elements can show it anywhere, also in several places
// in one frame. The depth flag is carried for backends that test depth; the
// software device orders 2D draws by sorting and keeps no depth plane.
//
// A picture only ever looked at on screen (a live preview) may be drawn at the
// size it is shown at rather than at its full size: its texture keeps reporting
// the full size, so whatever shows it keeps its framing, and only its pixels are
// fewer. A picture that is recorded or read back is always drawn at full size.

#include <memory>

#include "engine/render/Texture.h"

namespace pulsereel {

class RenderTarget {
public:
    /// Largest side accepted: beyond the biggest preview and export pictures
    /// (1440 x 2560) with room to spare, and small enough to never exhaust memory.
    static constexpr int kMaxSide = 8192;
    /// A picture drawn at its shown size grows and shrinks in steps of this
    /// fraction of its full size (rounded up, so it is never drawn below the size it
    /// is shown at), so a size that wavers by a pixel does not redraw it anew.
    static constexpr int kShownSizeSteps = 16;

    /// A transparent black picture; the sizes must be within 1..kMaxSide.
    RenderTarget(int width, int height, int depthBits);

    /// The full size (what the picture was made with), whatever size it is drawn at.
    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }
    /// Requested depth precision in bits (0: none).
    int depthBits() const { return depthBits_; }
    bool hasDepth() const { return depthBits_ > 0; }

    /// The picture as a texture, for picture elements that show this target.
    const TexturePtr& texture() const { return texture_; }
    /// The pixels as drawn: the full size unless the picture follows its shown size.
    PixelBuffer& pixels() { return texture_->pixels(); }
    const PixelBuffer& pixels() const { return texture_->pixels(); }

    /// On: each frame the picture is drawn at the largest size a picture element
    /// showed it at on screen in the frame before (the full size while none did).
    /// Default off.
    void SetDrawnAtShownSize(bool on);
    bool drawnAtShownSize() const { return followsShown_; }
    /// A picture element showed the picture this many screen pixels wide and high.
    void ShownAt(float width, float height);
    /// Before a camera draws: the pixels take the size the last frame showed.
    void TakeShownSize();

private:
    TexturePtr texture_;
    int depthBits_ = 0;
    bool followsShown_ = false;
    float shownWidth_ = 0.0f, shownHeight_ = 0.0f;  // the largest showing since the last TakeShownSize
};

using RenderTargetPtr = std::shared_ptr<RenderTarget>;

}  // namespace pulsereel
