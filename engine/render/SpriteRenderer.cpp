/*
 * Turns the sprite into one quad for the draw list, placed by the object's transform and sized by
 * the sprite's pivot and scale.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/data/Assets.h"

namespace pulsereel {

void SpriteRenderer::AddToDrawList(DrawList& list, std::uint32_t order) {
    if (!sprite) return;
    QuadItem item;
    // The cast assigns only the ordering part, leaving the quad's other fields as they were.
    static_cast<DrawOrder&>(item) = Order(order);
    item.transform = WorldAffine(transform());
    item.rect = sprite->LocalRect();
    item.texture = sprite->texture.get();
    item.texRect = sprite->rect;
    item.color = color;
    item.material = drawMaterial();
    list.Add(std::move(item));
}

void SpriteRenderer::Describe(FieldList<SpriteRenderer>& f) {
    f.Inherit<Renderer>();
    f.Field("sprite", &SpriteRenderer::sprite);
    f.Field("color", &SpriteRenderer::color);
}

}  // namespace pulsereel
