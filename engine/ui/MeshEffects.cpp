/*
 * Packs the gradient settings into the effect that a quad carries, and binds the gradient and tone
 * fields to scene data.
 */
#include "engine/ui/MeshEffects.h"

namespace pulsereel {

float UiGradient::rotation() const {
    switch (direction) {
        case GradientDirection::Horizontal: return -90.0f;
        case GradientDirection::Vertical: return 0.0f;
        case GradientDirection::Angle:
        case GradientDirection::Diagonal: break;
    }
    // Angle and Diagonal use the stored angle, which the fixed directions ignore but do not
    // overwrite.
    return rotation_;
}

GradientEffect UiGradient::ToEffect() const {
    GradientEffect effect;
    // Whether the component itself is enabled is checked by Graphic::ElementQuad before it asks
    // for the effect.
    effect.enabled = true;
    effect.direction = direction;
    effect.color1 = color1;
    effect.color2 = color2;
    effect.color3 = color3;
    effect.color4 = color4;
    effect.rotation = rotation();
    effect.offset = offset1_;
    effect.offset2 = offset2_;
    return effect;
}

void UiGradient::Describe(FieldList<UiGradient>& f) {
    f.Field("direction", &UiGradient::direction);
    f.Field("color1", &UiGradient::color1);
    f.Field("color2", &UiGradient::color2);
    f.Field("color3", &UiGradient::color3);
    f.Field("color4", &UiGradient::color4);
    f.Field("rotation", &UiGradient::rotation_);
    f.Field("offset1", &UiGradient::offset1_);
    f.Field("offset2", &UiGradient::offset2_);
}

void UiTone::Describe(FieldList<UiTone>& f) {
    f.Field("toneMode", &UiTone::toneMode);
    // The raw field is loaded without SetFactor's clamp; factor() clamps again on reading.
    f.Field("factor", &UiTone::factor_);
}

}  // namespace pulsereel
