#pragma once
// Mesh effects on an interface element: a colour gradient multiplied over it
// and a tone (grayscale, sepia, negative) it moves toward by a factor. They
// feed the quad of the element on the same object; since elements are drawn
// afresh every frame, writing a setting redraws the element.

#include <array>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/render/DrawList.h"

namespace pulsereel {

inline std::array<EnumEntry<GradientDirection>, 4> EnumEntries(GradientDirection) {
    return {{{"Horizontal", GradientDirection::Horizontal},
             {"Vertical", GradientDirection::Vertical},
             {"Angle", GradientDirection::Angle},
             {"Diagonal", GradientDirection::Diagonal}}};
}

inline std::array<EnumEntry<ToneMode>, 4> EnumEntries(ToneMode) {
    return {{{"None", ToneMode::None}, {"Grayscale", ToneMode::Grayscale}, {"Sepia", ToneMode::Sepia}, {"Negative", ToneMode::Negative}}};
}

class UiGradient : public Behaviour {
public:
    GradientDirection direction = GradientDirection::Horizontal;  ///< default Horizontal
    Color color1 = Color::White();  ///< first colour (top left for Diagonal); default white
    Color color2 = Color::White();  ///< second colour (top right for Diagonal); default white
    Color color3 = Color::White();  ///< Diagonal bottom left; default white
    Color color4 = Color::White();  ///< Diagonal bottom right; default white

    /// Degrees: -90 for Horizontal, 0 for Vertical, the stored angle otherwise.
    float rotation() const;
    /// Stores the angle (whatever the direction).
    void SetRotation(float degrees) { rotation_ = degrees; }
    /// The stored angle, as written.
    float storedRotation() const { return rotation_; }
    /// The first offset.
    float offset() const { return offset1_; }
    void SetOffset(float value) { offset1_ = value; }
    /// The two-axis offset: x the second offset, y the first.
    Vector2 offset2() const { return {offset2_, offset1_}; }
    void SetOffset2(Vector2 value) {
        offset2_ = value.x;
        offset1_ = value.y;
    }

    GradientEffect ToEffect() const;
    static void Describe(FieldList<UiGradient>& f);

private:
    float rotation_ = 0.0f;  // degrees, as stored
    float offset1_ = 0.0f;   // fraction of the element
    float offset2_ = 0.0f;   // fraction of the element
};

class UiTone : public Behaviour {
public:
    ToneMode toneMode = ToneMode::Grayscale;  ///< default Grayscale

    /// 0 original .. 1 full tone.
    float factor() const { return Mathf::Clamp01(factor_); }
    /// Kept within 0..1.
    void SetFactor(float value) { factor_ = Mathf::Clamp01(value); }

    ToneEffect ToEffect() const { return {toneMode, factor()}; }
    static void Describe(FieldList<UiTone>& f);

private:
    float factor_ = 1.0f;
};

}  // namespace pulsereel
