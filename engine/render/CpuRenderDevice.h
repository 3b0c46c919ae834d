#pragma once
// The software render device. A camera's items are sorted, text is laid out
// into glyphs and quad items are mapped to picture pixels (on every render
// thread), the items are binned into strips of whole rows, then the strips are
// shaded by the render threads.
// A strip is always shaded by one thread in item order and a pixel's result does
// not depend on the split, so the picture is identical for any thread count.
// A strip whose leading items are the same as last frame copies their pixels
// back instead of drawing them again (StripMemory), and a large quad drawn as
// last frame blends the colours it had then instead of sampling its texels
// again (ShadedQuadMemory): the same picture, sooner.

#include <memory>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderWorkers.h"

namespace pulsereel {

class CpuRenderDevice final : public RenderDevice {
public:
    /// Rows per unit of work. Whole-width strips keep the memory access
    /// sequential and give threads no shared cache lines; 16 rows of a 720 wide
    /// picture (46 KB) stay in the core's cache while every item is drawn.
    static constexpr int kStripHeight = 16;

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
    struct Memories;
    std::unique_ptr<Frame> frame_;        // prepared items, reused from camera to camera
    std::unique_ptr<Memories> memories_;  // what each picture's strips drew last frame
    RenderWorkers workers_;
    RenderTargetPtr screen_;
};

}  // namespace pulsereel
