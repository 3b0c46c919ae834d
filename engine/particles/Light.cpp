#include "engine/particles/Light.h"

#include "engine/core/Transform.h"

namespace pulsereel {
namespace {

/// The glow is dimmer than the light: a light of intensity 1 lifts the picture
/// under it by a quarter at its centre, so several overlapping lights stay readable.
constexpr float kGlowStrength = 0.25f;

}  // namespace

void Light::AddToDrawList(DrawList& list, std::uint32_t order) {
    const Vector3 position = transform().position();
    list.lights.push_back({{position.x, position.y}, color, intensity, range});
    GlowItem glow;
    static_cast<DrawOrder&>(glow) = Order(order);
    glow.center = {position.x, position.y};
    glow.radius = range;
    glow.color = color;
    glow.intensity = intensity * kGlowStrength;
    list.Add(glow);
}

void Light::Describe(FieldList<Light>& f) {
    f.Field("sortingOrder", &Light::sortingOrder);
    f.Field("color", &Light::color);
    f.Field("intensity", &Light::intensity);
    f.Field("range", &Light::range);
}

}  // namespace pulsereel
