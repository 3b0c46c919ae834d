/*
 * Adds a flare to the draw list as a round glow and, when there is a sprite, a quad of the same
 * extent over it. Both take the same draw order and the same radius, which follows from size and
 * brightness. The quad uses a material that the flare owns and creates once with the additive
 * shader.
 */
#include "engine/particles/LensFlare.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/data/Assets.h"
#include "engine/render/ShaderRegistry.h"

namespace pulsereel {

LensFlare::LensFlare() : additive_("LensFlare", ShaderRegistry::BuiltIn().Find("Mobile/Particles/Additive")) {}

void LensFlare::AddToDrawList(DrawList& list, std::uint32_t order) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative values,
    // before the square root.
    if (!(brightness > 0.0f) || !std::isfinite(brightness)) return;
    const Vector3 position = transform().position();
    // With size 1, brightness 4 gives radius 2, so the glow's area grows in step with brightness.
    const float radius = size * std::sqrt(brightness);
    GlowItem glow;
    static_cast<DrawOrder&>(glow) = Order(order);
    glow.center = {position.x, position.y};
    glow.radius = radius;
    glow.color = color;
    glow.intensity = brightness;
    list.Add(glow);
    if (!sprite) return;
    QuadItem quad;
    static_cast<DrawOrder&>(quad) = Order(order);
    // The sprite spans the glow; its brightness beyond 1 shows in the glow alone.
    quad.transform = Affine2D::TRS({position.x, position.y}, 0.0f, {2.0f * radius, 2.0f * radius});
    // A unit square around the origin; the transform scales it by the diameter, 2 * radius.
    quad.rect = {-0.5f, -0.5f, 0.5f, 0.5f};
    quad.texture = sprite->texture.get();
    quad.texRect = sprite->rect;
    quad.color = {color.r, color.g, color.b, color.a * std::min(brightness, 1.0f)};
    // The item holds a bare pointer to this member, so the flare must outlive the drawing of the
    // list.
    quad.material = &additive_;
    list.Add(std::move(quad));
}

void LensFlare::Describe(FieldList<LensFlare>& f) {
    f.Field("sortingOrder", &LensFlare::sortingOrder);
    f.Field("brightness", &LensFlare::brightness);
    f.Field("color", &LensFlare::color);
    f.Field("sprite", &LensFlare::sprite);
    f.Field("size", &LensFlare::size);
}

}  // namespace pulsereel
