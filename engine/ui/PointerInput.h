#pragma once
// The one way pointer and key input reaches the interface: the window and tests
// send clicks at screen points, scrolls and the back key through it. A click
// goes to the topmost click-catching element under the point, then to the
// nearest PointerClickHandler (button, slider) on it or above it. A press that
// moves further than a few pixels before it is lifted drags the scroll area
// under it instead of clicking.

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Notification.h"

namespace pulsereel {

class ScrollRect;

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

    /// A finger or button going down, moving and coming up, at screen pixels. Lifted
    /// near where it went down it is a Click there (Release returns what Click does);
    /// moved further it drags the scroll area under the press, content following the
    /// pointer, and clicks nothing.
    void Press(Vector2 screenPoint);
    void Move(Vector2 screenPoint);
    bool Release(Vector2 screenPoint);
    /// How far a press moves before it is a drag, in screen pixels.
    static constexpr float kDragStartPixels = 12.0f;
    /// Raised before and after a click with the object of the control that takes it (a
    /// recorder's view of what the user touched). The click may destroy its control (a
    /// screen it closes or leaves): then only `clicking` is raised.
    Notification<GameObject&> clicking;
    Notification<GameObject&> clicked;

    /// The back key: BackPressed() is true during the next frame.
    void PressBack() { backPending_ = true; }
    bool BackPressed() const { return backThisFrame_; }

private:
    Vector2 ToWorld(Vector2 screenPoint) const;
    ScrollRect* ScrollAreaAt(Vector2 screenPoint) const;
    void DragTo(Vector2 screenPoint);

    Engine& engine_;
    bool backPending_ = false;
    bool backThisFrame_ = false;
    bool pressed_ = false;
    bool dragging_ = false;
    Vector2 pressedAt_, draggedTo_;
    Handle<ScrollRect> dragged_;
    Engine::SystemId frameStart_;
};

}  // namespace pulsereel
