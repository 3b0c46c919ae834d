/*
 * Gives renderers their own material on demand, and the sort keys and 2D transform of their draw
 * items. The own material is copied once, so later changes to the shared one no longer reach this
 * renderer.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/data/Assets.h"

namespace pulsereel {

Material& Renderer::material() {
    if (!ownMaterial_) ownMaterial_ = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : Material());
    return *ownMaterial_;
}

DrawOrder Renderer::Order(std::uint32_t order) const {
    DrawOrder drawOrder;
    drawOrder.layer = gameObject().layer;
    drawOrder.sortingOrder = sortingOrder;
    drawOrder.hierarchyOrder = order;
    return drawOrder;
}

void Renderer::Describe(FieldList<Renderer>& f) {
    f.Field("sharedMaterial", &Renderer::sharedMaterial);
    f.Field("sortingOrder", &Renderer::sortingOrder);
}

Affine2D WorldAffine(const Transform& transform) {
    const Matrix4x4 m = transform.LocalToWorldMatrix();
    // Entries with index 2, the z parts, are dropped.
    return {m.m[0][0], m.m[1][0], m.m[3][0], m.m[0][1], m.m[1][1], m.m[3][1]};
}

}  // namespace pulsereel
