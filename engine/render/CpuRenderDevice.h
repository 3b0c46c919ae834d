#pragma once
// The software render device. A camera's items are prepared on the calling
// thread (sorted, mapped to picture pixels, text laid out into glyphs, binned
// into fixed 64 x 64 tiles), then the tiles are shaded by the render threads.
// A tile is always shaded by one thread in item order and a pixel's result does
// not depend on the tiling, so the picture is identical for any thread count.

#include <memory>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderWorkers.h"

namespace pulsereel {

class CpuRenderDevice final : public RenderDevice {
public:
    static constexpr int kTileSize = 64;

    /// `threads` 0 uses every hardware thread; the screen starts at the given size.
    explicit CpuRenderDevice(int threads = 0, int screenWidth = 720, int screenHeight = 1280);
    ~CpuRenderDevice() override;

    std::string_view Name() const override { return "software"; }
    RenderTargetPtr CreateRenderTarget(int width, int height, int depthBits) override;
    RenderTarget& Screen() override { return *screen_; }
    void SetScreenSize(int width, int height) override;
    void Render(const RenderCamera& camera, const DrawList& list) override;
    PixelBuffer ReadPixels(const RenderTarget& target) const override;

    int threads() const { return workers_.threads(); }

private:
    struct Frame;
    std::unique_ptr<Frame> frame_;  // prepared items, reused from camera to camera
    RenderWorkers workers_;
    RenderTargetPtr screen_;
};

}  // namespace pulsereel
