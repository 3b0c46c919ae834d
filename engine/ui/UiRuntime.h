#pragma once
// The engine's interface pass: in the interface phase of every frame it lays
// out every overlay canvas to the screen and draws its elements, in hierarchy
// order and canvases by sorting order, over the screen picture the cameras
// drew. It also answers which element lies topmost under a screen point.
// The canvases and the elements below them are listed once and listed again only
// when the scene tree changes shape (Engine::structureVersion); elements whose mask
// lies wholly off the screen add nothing to the pass (they would draw nothing).

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"

namespace pulsereel {

class Canvas;
class Graphic;

class UiRuntime {
public:
    explicit UiRuntime(Engine& engine);
    ~UiRuntime();
    UiRuntime(const UiRuntime&) = delete;
    UiRuntime& operator=(const UiRuntime&) = delete;

    static UiRuntime& Current() { return Engine::Current().Service<UiRuntime>(); }

    /// Draws the overlay canvases onto the screen picture now (the interface step).
    void DrawOverlay();
    /// The items of the last overlay pass.
    const DrawList& drawList() const { return list_; }
    /// The topmost click-catching element of the overlay canvases under a world
    /// point (screen pixels, y up), or null.
    Graphic* HitTest(Vector2 worldPoint);
    /// Every enabled element of the active overlay canvases in drawing order,
    /// after fitting each canvas to the screen.
    void ForEachOverlayGraphic(const std::function<void(Graphic&)>& visit);

private:
    struct OverlayCanvas {
        Canvas* canvas = nullptr;
        std::vector<Graphic*> graphics;  // on active objects below it, in hierarchy order
    };
    /// The root canvases of the active tree and their elements.
    void ListCanvases();
    /// The listed root canvases that draw over the screen now, by sorting order.
    const std::vector<OverlayCanvas*>& OverlayCanvases();

    Engine& engine_;
    DrawList list_;
    std::vector<OverlayCanvas> listed_;
    std::uint64_t listedVersion_ = 0;  // the structure version listed_ was made at
    std::vector<OverlayCanvas*> overlays_;
    Engine::SystemId step_;
};

}  // namespace pulsereel
