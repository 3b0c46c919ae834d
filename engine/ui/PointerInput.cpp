#include "engine/ui/PointerInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRuntime.h"

namespace pulsereel {
namespace {

template <class T>
T* NearestAbove(GameObject& object) {
    for (Transform* t = &object.transform(); t != nullptr; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
    return nullptr;
}

}  // namespace

PointerInput::PointerInput(Engine& engine)
    : engine_(engine), frameStart_(engine.AddSystem(FramePhase::FrameStart, [this] {
          backThisFrame_ = backPending_;
          backPending_ = false;
      })) {}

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
        handler->OnPointerClick(world);
        if (control) clicked.Raise(*control);
    }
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
    return Click({centre.x, static_cast<float>(engine_.screen().height) - centre.y});
}

bool PointerInput::Scroll(Vector2 screenPoint, Vector2 delta) {
    Graphic* hit = engine_.Service<UiRuntime>().HitTest(ToWorld(screenPoint));
    ScrollRect* scroll = hit != nullptr ? NearestAbove<ScrollRect>(hit->gameObject()) : nullptr;
    if (scroll == nullptr) return false;
    scroll->Scroll(delta);
    return true;
}

}  // namespace pulsereel
