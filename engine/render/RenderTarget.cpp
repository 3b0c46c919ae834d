/*
 * Wraps a texture as a drawing target whose pixel buffer can be smaller than its reported size.
 * ShownAt gathers the largest showing, and TakeShownSize turns it into one scale for both sides,
 * then starts gathering anew. A changed size swaps in a new buffer, dropping what was drawn, so
 * this comes before the frame's drawing.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pulsereel {

RenderTarget::RenderTarget(int width, int height, int depthBits)
    : texture_(std::make_shared<Texture>(PixelBuffer(width, height))), depthBits_(depthBits > 0 ? depthBits : 0) {
    texture_->name = "RenderTarget";
}

void RenderTarget::SetDrawnAtShownSize(bool on) {
    followsShown_ = on;
    shownWidth_ = shownHeight_ = 0.0f;
    const PixelBuffer& drawn = std::as_const(*this).pixels();
    if (!on && (drawn.width != width() || drawn.height != height())) pixels() = PixelBuffer(width(), height());
}

void RenderTarget::ShownAt(float shownWidth, float shownHeight) {
    if (!std::isfinite(shownWidth) || !std::isfinite(shownHeight)) return;
    shownWidth_ = std::max(shownWidth_, std::abs(shownWidth));
    shownHeight_ = std::max(shownHeight_, std::abs(shownHeight));
}

void RenderTarget::TakeShownSize() {
    if (!followsShown_) return;
    // With the width deciding, 1000 wide shown at 400 gives 0.4, or 6.4 of 16 steps, rounded up to
    // 7, so 438 pixels are drawn. The small subtraction keeps rounding noise from turning 8 steps
    // into 9.
    const float fraction = std::max(shownWidth_ / static_cast<float>(width()), shownHeight_ / static_cast<float>(height()));
    shownWidth_ = shownHeight_ = 0.0f;
    // Nothing showed it: full size, so a picture read back off screen is whole.
    const float steps = fraction > 0.0f ? std::ceil(fraction * kShownSizeSteps - 1e-3f) : static_cast<float>(kShownSizeSteps);
    const float scale = std::clamp(steps, 1.0f, static_cast<float>(kShownSizeSteps)) / kShownSizeSteps;
    const int drawnWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width()) * scale)));
    const int drawnHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height()) * scale)));
    const PixelBuffer& drawn = std::as_const(*this).pixels();
    if (drawn.width != drawnWidth || drawn.height != drawnHeight) pixels() = PixelBuffer(drawnWidth, drawnHeight);
}

}  // namespace pulsereel
