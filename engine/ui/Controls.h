#pragma once
// The interactive controls: a button with click listeners, a slider with a
// value and change listeners, and a scroll area that moves its content inside a
// masked viewport. Pointer clicks reach them through PointerInput.

#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "engine/data/Reflection.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/RectTransform.h"

namespace pulsereel {

/// Something a pointer click acts on: the nearest one above the topmost element hit.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    /// `worldPoint` is where the click landed, in the canvas's world units.
    virtual void OnPointerClick(Vector2 worldPoint) = 0;
};

class Button : public Behaviour, public PointerClickHandler {
public:
    bool interactable = true;  ///< false: clicks stop here and do nothing (default true)
    Notification<> onClick;    ///< raised on each click while interactable, active and enabled
    std::vector<PersistentCall> onClickCalls;  ///< bound in scene data ("onClick"); called before onClick

    void OnPointerClick(Vector2 worldPoint) override;
    static void Describe(FieldList<Button>& f);
};

/// Which way a slider's value grows.
enum class SliderDirection { LeftToRight, BottomToTop };
inline std::array<EnumEntry<SliderDirection>, 2> EnumEntries(SliderDirection) {
    return {{{"LeftToRight", SliderDirection::LeftToRight}, {"BottomToTop", SliderDirection::BottomToTop}}};
}

class Slider : public Behaviour, public PointerClickHandler {
public:
    SliderDirection direction = SliderDirection::LeftToRight;  ///< default LeftToRight
    float minValue = 0.0f;     ///< default 0
    float maxValue = 1.0f;     ///< default 1
    bool wholeNumbers = false; ///< values are rounded to integers (default false)
    bool interactable = true;  ///< default true
    Handle<RectTransform> fillRect;    ///< stretched from the start (left or bottom) to the value; optional
    Handle<RectTransform> handleRect;  ///< placed at the value; optional
    Notification<float> onValueChanged;  ///< raised with the new value whenever it changes
    std::vector<PersistentCall> onValueChangedCalls;  ///< bound in scene data ("onValueChanged"); called first

    float value() const { return value_; }
    /// Clamps to min..max (rounds for whole numbers); a change notifies the listeners,
    /// exactly as a drag to that value would.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value as a fraction of min..max.
    float normalizedValue() const;
    void SetNormalizedValue(float fraction) { SetValue(Mathf::Lerp(minValue, maxValue, fraction)); }

    void Start() override { UpdateVisuals(); }
    /// A click moves the value to where the click landed along the slider's direction.
    void OnPointerClick(Vector2 worldPoint) override;
    static void Describe(FieldList<Slider>& f);

private:
    float Constrain(float value) const;
    void UpdateVisuals();
    float value_ = 0.0f;
};

class ScrollRect : public Behaviour {
public:
    Handle<RectTransform> content;   ///< what scrolls; a child of the viewport
    Handle<RectTransform> viewport;  ///< the visible window (carries a RectMask)
    bool horizontal = true;          ///< default true
    bool vertical = true;            ///< default true

    /// 0..1 per axis: x 0 shows the content's left end, y 1 its top end.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    /// Moves the content by `delta` viewport units, kept within its ends.
    void Scroll(Vector2 delta);

    static void Describe(FieldList<ScrollRect>& f);

private:
    /// The part of the content that does not fit, per axis (0 when it fits).
    Vector2 Hidden();
    /// The content's left and top edges in the viewport's units.
    Vector2 ContentEdges();
};

}  // namespace pulsereel
