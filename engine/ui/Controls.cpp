/*
 * Turns pointer clicks into button events and slider values, and converts a scroll position into a
 * shift of the scrolled content. A button or slider first runs the calls bound in scene data, then
 * raises its notification if it still exists. Slider clicks go through SetValue, so they are
 * constrained, shown and announced like a value set from code. The scroll code keeps no position
 * of its own: it reads it back from the laid-out rectangles, so layout has to come before any
 * measuring.
 */
#include "engine/ui/Controls.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace pulsereel {

void Button::OnPointerClick(Vector2) {
    if (!interactable || !isActiveAndEnabled()) return;
    // A bound call may destroy this button, so the handle is checked before a member is touched
    // again.
    Handle<Button> self(this);
    InvokeAll(onClickCalls, "'" + gameObject().name + "' click");
    if (self) onClick.Raise();
}

// The scene's "onClick" fills the bound calls, not the notification of that name.
void Button::Describe(FieldList<Button>& f) {
    f.Field("interactable", &Button::interactable);
    f.Field("onClick", &Button::onClickCalls);
}

float Slider::Constrain(float v) const {
    // Sorting the ends lets a slider run backwards, with minValue above maxValue. Any non-finite
    // input, even positive infinity, becomes the lower end.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::isfinite(v) ? Mathf::Clamp(v, lo, hi) : lo;
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Constrain(v);
    // Setting the current value again stops here, which also ends the loop when a listener writes
    // the same value back.
    if (v == value_) return;
    value_ = v;
    // The value and visuals are updated before any listener runs, so listeners see the new state.
    UpdateVisuals();
    Handle<Slider> self(this);
    InvokeAll(onValueChangedCalls, "'" + gameObject().name + "' value");
    if (self) onValueChanged.Raise(v);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Also holds for a reversed range: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25. Equal
    // ends would divide by zero, so they report 0.
    return maxValue == minValue ? 0.0f : Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

// Only the anchors along the slider's direction change. At a fraction of 0.25, a left-to-right
// fill spans x 0 to 0.25 and the handle has both x anchors at 0.25.
void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool vertical = direction == SliderDirection::BottomToTop;
    // Along the direction the fill runs from 0 to the value and the handle sits at it.
    const auto along = [vertical](Vector2 anchor, float value) { return vertical ? Vector2{anchor.x, value} : Vector2{value, anchor.y}; };
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = along(fill->anchorMin, 0.0f);
        fill->anchorMax = along(fill->anchorMax, n);
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin = along(handle->anchorMin, n);
        handle->anchorMax = along(handle->anchorMax, n);
    }
}

void Slider::OnPointerClick(Vector2 worldPoint) {
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    if (!interactable || !isActiveAndEnabled() || rect == nullptr) return;
    rect->Layout();
    const Affine2D world = WorldAffine(*rect);
    // A transform flattened to zero scale has no inverse, so the click cannot be mapped to a local
    // point.
    if (world.Determinant() == 0.0f) return;
    const Vector2 local = world.Inverse().Apply(worldPoint);
    const RectF r = rect->rect();
    if (direction == SliderDirection::BottomToTop) {
        // Example: with xMin -100 and width 200, a local x of 50 gives 0.75. Fractions past the
        // ends are clamped by SetValue.
        if (r.Height() > 0.0f) SetNormalizedValue((local.y - r.yMin) / r.Height());
    } else if (r.Width() > 0.0f) {
        SetNormalizedValue((local.x - r.xMin) / r.Width());
    }
}

void Slider::Describe(FieldList<Slider>& f) {
    f.Field("direction", &Slider::direction);
    f.Field("minValue", &Slider::minValue);
    f.Field("maxValue", &Slider::maxValue);
    f.Field("wholeNumbers", &Slider::wholeNumbers);
    f.Field("interactable", &Slider::interactable);
    f.Field("fillRect", &Slider::fillRect);
    f.Field("handleRect", &Slider::handleRect);
    // Loading writes value_ directly, without Constrain or the listeners; Start then places the
    // fill and handle.
    f.Field("value", &Slider::value_);
    f.Field("onValueChanged", &Slider::onValueChangedCalls);
}

// Lays out both rectangles as well as measuring them, so callers run it before ContentEdges.
// Content 300 wide at scale 2 in a viewport 400 wide hides 200.
Vector2 ScrollRect::Hidden() {
    if (!content || !viewport) return {};
    content->Layout();
    viewport->Layout();
    const Vector2 c = content->size(), v = viewport->size();
    return {std::max(0.0f, c.x * content->localScale.x - v.x), std::max(0.0f, c.y * content->localScale.y - v.y)};
}

Vector2 ScrollRect::ContentEdges() {
    const RectF r = content->rect();
    return {content->localPosition.x + r.xMin * content->localScale.x, content->localPosition.y + r.yMax * content->localScale.y};
}

Vector2 ScrollRect::normalizedPosition() {
    const Vector2 hidden = Hidden();
    if (!content || !viewport) return {};
    const Vector2 edges = ContentEdges();
    const RectF view = viewport->rect();
    // With 200 hidden, a left edge 50 beyond the viewport's gives 0.25. An axis that fits reports
    // its start: x 0 or y 1.
    const float x = hidden.x > 0.0f ? (view.xMin - edges.x) / hidden.x : 0.0f;
    const float y = hidden.y > 0.0f ? 1.0f - (edges.y - view.yMax) / hidden.y : 1.0f;
    return {Mathf::Clamp01(x), Mathf::Clamp01(y)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    const Vector2 hidden = Hidden();
    if (!content || !viewport) return;
    const Vector2 edges = ContentEdges();
    const RectF view = viewport->rect();
    Vector2 shift;
    // The shift is the wanted edge minus the present one, so it works from wherever the content
    // stands. An axis that is switched off gets no shift.
    if (horizontal) shift.x = (view.xMin - Mathf::Clamp01(position.x) * hidden.x) - edges.x;
    if (vertical) shift.y = (view.yMax + (1.0f - Mathf::Clamp01(position.y)) * hidden.y) - edges.y;
    content->anchoredPosition = content->anchoredPosition + shift;
    // Brings the content's position up to date for the next reading of its edges.
    content->Layout();
}

void ScrollRect::Scroll(Vector2 delta) {
    const Vector2 hidden = Hidden();
    const Vector2 now = normalizedPosition();
    // Moving the content right reveals more of its left part, hence the minus: 50 units with 200
    // hidden lowers x by 0.25. The ends are enforced by the clamp in SetNormalizedPosition.
    SetNormalizedPosition({hidden.x > 0.0f ? now.x - delta.x / hidden.x : now.x, hidden.y > 0.0f ? now.y - delta.y / hidden.y : now.y});
}

void ScrollRect::Describe(FieldList<ScrollRect>& f) {
    f.Field("content", &ScrollRect::content);
    f.Field("viewport", &ScrollRect::viewport);
    f.Field("horizontal", &ScrollRect::horizontal);
    f.Field("vertical", &ScrollRect::vertical);
}

}  // namespace pulsereel
