/*
 * Turns clicks, scrolls, presses and the back key into calls on the interface element under a
 * screen point. Click and ScrollAreaAt flip the point into the y-up world, hit-test it, then walk
 * up the parents for a component that can respond. Press, Move and Release share the press state:
 * Press must come first, and whether Move ever started a drag decides if Release clicks.
 */
#include "engine/ui/PointerInput.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRuntime.h"

namespace pulsereel {
namespace {

template <class T>
T* NearestAbove(GameObject& object) {
    // The walk starts at the object itself, so its own component wins over a parent's.
    for (Transform* t = &object.transform(); t != nullptr; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
    return nullptr;
}

}  // namespace

PointerInput::PointerInput(Engine& engine)
    : engine_(engine), frameStart_(engine.AddSystem(FramePhase::FrameStart, [this] {
          // Handing the flag over at frame start keeps a press visible for one whole frame;
          // several presses before it count as one.
          backThisFrame_ = backPending_;
          backPending_ = false;
      })) {}

// The system's lambda holds `this`, so it must not outlive this object.
PointerInput::~PointerInput() { engine_.RemoveSystem(frameStart_); }

Vector2 PointerInput::ToWorld(Vector2 screenPoint) const {
    return {screenPoint.x, static_cast<float>(engine_.screen().height) - screenPoint.y};
}

bool PointerInput::Click(Vector2 screenPoint) {
    const Vector2 world = ToWorld(screenPoint);
    Graphic* hit = engine_.Service<UiRuntime>().HitTest(world);
    if (hit == nullptr) return false;
    if (auto* handler = NearestAbove<PointerClickHandler>(hit->gameObject())) {
        // The handler's object, read before the click: the click may destroy it.
        Handle<GameObject> control(&dynamic_cast<Component&>(*handler).gameObject());
        clicking.Raise(*control);
        handler->OnPointerClick(world);
        if (control) clicked.Raise(*control);
    }
    // True even without a handler: the element still caught the click.
    return true;
}

bool PointerInput::ClickObject(std::string_view name) {
    Handle<GameObject> object = GameObject::Find(name);
    auto* rect = object ? dynamic_cast<RectTransform*>(&object->transform()) : nullptr;
    if (rect == nullptr) {
        Log::Warning("No interface object named '" + std::string(name) + "' to click");
        return false;
    }
    engine_.Service<UiRuntime>().ForEachOverlayGraphic([](Graphic&) {});  // canvases fitted to the screen
    const auto corners = rect->WorldCorners();
    const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    // Click flips y again, so a centre at world y 500 on a 720-high screen goes in as 220.
    return Click({centre.x, static_cast<float>(engine_.screen().height) - centre.y});
}

ScrollRect* PointerInput::ScrollAreaAt(Vector2 screenPoint) const {
    Graphic* hit = engine_.Service<UiRuntime>().HitTest(ToWorld(screenPoint));
    return hit != nullptr ? NearestAbove<ScrollRect>(hit->gameObject()) : nullptr;
}

bool PointerInput::Scroll(Vector2 screenPoint, Vector2 delta) {
    ScrollRect* scroll = ScrollAreaAt(screenPoint);
    if (scroll == nullptr) return false;
    scroll->Scroll(delta);
    return true;
}

void PointerInput::Press(Vector2 screenPoint) {
    pressed_ = true;
    dragging_ = false;
    pressedAt_ = draggedTo_ = screenPoint;
    dragged_ = nullptr;
}

void PointerInput::Move(Vector2 screenPoint) {
    if (!pressed_) return;
    if (!dragging_) {
        const Vector2 away = screenPoint - pressedAt_;
        // Moving (8, 8) is about 11.3 pixels and stays a click; (9, 9) is about 12.7 and starts a
        // drag.
        if (std::hypot(away.x, away.y) < kDragStartPixels) return;
        dragging_ = true;
        dragged_ = ScrollAreaAt(pressedAt_);
        // Measuring from the press point lets the first drag step include the distance spent
        // reaching the threshold.
        draggedTo_ = pressedAt_;
    }
    DragTo(screenPoint);
}

void PointerInput::DragTo(Vector2 screenPoint) {
    const Vector2 moved = screenPoint - draggedTo_;
    draggedTo_ = screenPoint;
    ScrollRect* scroll = dragged_.Get();
    if (scroll == nullptr || !scroll->viewport) return;
    // Screen pixels to the viewport's own units, so the content stays under the finger.
    RectTransform& view = *scroll->viewport;
    engine_.Service<UiRuntime>().ForEachOverlayGraphic([](Graphic&) {});  // canvases fitted to the screen
    const auto corners = view.WorldCorners();
    const float width = view.rect().Width();
    // A viewport 400 units wide covering 800 pixels gives 2, so a 30-pixel move scrolls 15 units.
    const float pixelsPerUnit = width > 0 ? std::abs(corners[2].x - corners[0].x) / width : 1.0f;
    if (pixelsPerUnit <= 0) return;
    scroll->Scroll({moved.x / pixelsPerUnit, -moved.y / pixelsPerUnit});
}

bool PointerInput::Release(Vector2 screenPoint) {
    if (!pressed_) return false;
    pressed_ = false;
    if (!dragging_) return Click(screenPoint);
    // Applies the movement since the last Move before the drag ends.
    DragTo(screenPoint);
    dragging_ = false;
    dragged_ = nullptr;
    return false;
}

}  // namespace pulsereel
