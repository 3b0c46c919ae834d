/*
 * Draws a frame in three passes: match the screen size, collect items and cameras from the cached
 * drawer list, then hand the chosen cameras to the device. The drawer list is rebuilt only when
 * the engine's structure version moves, while enabled flags are read afresh each frame. The
 * working vectors are members, cleared and refilled on each call.
 */
#include "engine/render/RenderRuntime.h"

#include <algorithm>
#include <vector>

#include "engine/core/Cores.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace pulsereel {
namespace {

int RenderThreads() {
    const int cores = AvailableCores();
    return std::clamp(cores, 1, RenderRuntime::kMaxRenderThreads);
}

}  // namespace

void RenderRuntime::ListDrawers() {
    drawers_.clear();
    engine_.ForEachGameObject(
        [&](GameObject& object) {
            for (const auto& component : object.components()) {
                if (auto* renderer = dynamic_cast<Renderer*>(component.get()))
                    drawers_.push_back({.renderer = renderer});
                else if (auto* camera = dynamic_cast<Camera*>(component.get()))
                    drawers_.push_back({.camera = camera});
            }
        },
        false);
    drawersVersion_ = engine_.structureVersion();
}

// The step captures `this`, so the destructor has to remove it before the object goes away.
RenderRuntime::RenderRuntime(Engine& engine)
    : engine_(engine),
      device_(RenderThreads(), engine.screen().width, engine.screen().height),
      renderStep_(engine.AddSystem(FramePhase::Render, [this] {
          if (drawingOn_) RenderFrame();
      })) {}

RenderRuntime::~RenderRuntime() { engine_.RemoveSystem(renderStep_); }

void RenderRuntime::RenderFrame() {
    const ScreenState& screen = engine_.screen();
    if (device_.Screen().width() != screen.width || device_.Screen().height() != screen.height)
        device_.SetScreenSize(screen.width, screen.height);

    // Must come before the loop: the list holds raw pointers, which a change in the tree may have
    // left stale.
    if (drawersVersion_ != engine_.structureVersion()) ListDrawers();
    list_.Clear();
    cameras_.clear();
    std::uint32_t order = 0;
    for (const Drawer& drawer : drawers_) {
        if (drawer.renderer != nullptr) {
            // `order` advances only for enabled renderers, so the numbers follow the hierarchy
            // without gaps.
            if (drawer.renderer->enabled()) drawer.renderer->AddToDrawList(list_, order++);
        } else if (drawer.camera->enabled()) {
            cameras_.push_back(drawer.camera->ToRenderCamera());
        }
    }
    // Filled only once `cameras_` is complete, because these pointers into it would dangle if it
    // grew. Cameras without a target are left out when screen drawing is off.
    drawing_.clear();
    for (const RenderCamera& camera : cameras_)
        if (camera.target || engine_.settings().drawScreen) drawing_.push_back(&camera);
    // Once a frame for each picture, however many cameras draw into it.
    for (auto camera = drawing_.begin(); camera != drawing_.end(); ++camera)
        if (const RenderTargetPtr& target = (*camera)->target;
            target && std::none_of(drawing_.begin(), camera, [&](const RenderCamera* earlier) { return earlier->target == target; }))
            target->TakeShownSize();
    device_.RenderCameras(drawing_, list_);
}

}  // namespace pulsereel
