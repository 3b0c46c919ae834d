#pragma once
// The renderer as callers see it: make pictures, let cameras draw a draw list
// into them, read pictures back. The software device (CpuRenderDevice) is the
// one implementation today; a GPU one would sit behind the same calls.

#include <span>
#include <string_view>

#include "engine/render/DrawList.h"
#include "engine/render/RenderCamera.h"
#include "engine/render/RenderTarget.h"

namespace pulsereel {

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual std::string_view Name() const = 0;
    /// An off-screen picture; null (with an error logged) when a side is outside 1..RenderTarget::kMaxSide.
    virtual RenderTargetPtr CreateRenderTarget(int width, int height, int depthBits) = 0;
    /// The picture of cameras without a target (the window, when there is one).
    virtual RenderTarget& Screen() = 0;
    /// Resizes the screen picture; out-of-range sizes are refused with an error logged.
    virtual void SetScreenSize(int width, int height) = 0;
    /// One camera draws the items of `list` it sees into its target.
    virtual void Render(const RenderCamera& camera, const DrawList& list) = 0;
    /// A copy of the picture's pixels (premultiplied RGBA; plain RGBA where opaque).
    virtual PixelBuffer ReadPixels(const RenderTarget& target) const = 0;

    /// Every camera, by increasing depth (equal depths keep the given order).
    void RenderCameras(std::span<const RenderCamera* const> cameras, const DrawList& list);
};

}  // namespace pulsereel
