#pragma once
// The one way pointer and key input reaches the interface: the window and tests
// send clicks at screen points, scrolls and the back key through it. A click
// goes to the topmost click-catching element under the point, then to the
// nearest PointerClickHandler (button, slider) on it or above it.

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Notification.h"

namespace pulsereel {

class PointerInput {
public:
    explicit PointerInput(Engine& engine);
    ~PointerInput();
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    static PointerInput& Current() { return Engine::Current().Service<PointerInput>(); }

    /// A click at a screen pixel (x right, y down from the top-left corner, as
    /// windows report). True when an element took it.
    bool Click(Vector2 screenPoint);
    /// Clicks the centre of the active object with this name (or "a/b" path), through
    /// Click, so whatever covers it gets the click. False when there is no such
    /// interface object or nothing took the click.
    bool ClickObject(std::string_view name);
    /// A wheel or drag over a point: the nearest scroll area above the element
    /// there moves its content by `delta` canvas units (y up).
    bool Scroll(Vector2 screenPoint, Vector2 delta);

    /// Raised after a click with the object of the control that took it (a recorder's
    /// view of what the user touched).
    Notification<GameObject&> clicked;

    /// The back key: BackPressed() is true during the next frame.
    void PressBack() { backPending_ = true; }
    bool BackPressed() const { return backThisFrame_; }

private:
    Vector2 ToWorld(Vector2 screenPoint) const;

    Engine& engine_;
    bool backPending_ = false;
    bool backThisFrame_ = false;
    Engine::SystemId frameStart_;
};

}  // namespace pulsereel
