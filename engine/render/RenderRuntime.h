#pragma once
// The engine's rendering: one software device per engine and the frame's draw
// list. In the render step of every frame it gathers the items of every enabled
// renderer on an active object, in hierarchy order, and lets every enabled
// camera draw them, in order of depth. The screen picture follows the screen size.
// The renderers and cameras of the active tree are listed once and listed again
// only when the tree changes shape (Engine::structureVersion), so a frame does not
// walk every object of a large interface.

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/CpuRenderDevice.h"
#include "engine/render/DrawList.h"

namespace pulsereel {

class Camera;
class Renderer;

class RenderRuntime {
public:
    /// Render threads: the machine's cores, up to this many (the output is the same
    /// whatever the count; more than the cores only adds switching).
    static constexpr int kMaxRenderThreads = 8;

    explicit RenderRuntime(Engine& engine);
    ~RenderRuntime();

    /// The current engine's rendering.
    static RenderRuntime& Current() { return Engine::Current().Service<RenderRuntime>(); }

    RenderDevice& device() { return device_; }
    /// The items of the last frame drawn.
    const DrawList& drawList() const { return list_; }
    /// Gathers and draws now (the render step; tests call it for a picture).
    void RenderFrame();
    /// Off: the render step draws nothing until it is on again (default on). A
    /// headless export turns it off once its recording has ended, so the frames
    /// of the hand-over, which nobody sees, cost nothing.
    void SetDrawing(bool on) { drawingOn_ = on; }

private:
    /// The renderers and cameras on active objects, in hierarchy order.
    void ListDrawers();

    struct Drawer {
        Renderer* renderer = nullptr;  // one of the two is set
        Camera* camera = nullptr;
    };

    Engine& engine_;
    CpuRenderDevice device_;
    std::vector<Drawer> drawers_;
    std::uint64_t drawersVersion_ = 0;  // the structure version drawers_ was listed at
    DrawList list_;
    std::vector<RenderCamera> cameras_;         // this frame's; kept to reuse their memory
    std::vector<const RenderCamera*> drawing_;
    Engine::SystemId renderStep_;
    bool drawingOn_ = true;
};

}  // namespace pulsereel
