#include "engine/ui/RawImage.h"

#include "engine/data/Assets.h"

namespace pulsereel {

void RawImage::AddItems(DrawList& list, std::uint32_t order) {
    QuadItem item = ElementQuad(order);
    item.texture = shownTexture();
    if (item.texture != nullptr) {
        // uvRect is bottom-left based; texture rectangles count from the top.
        const float w = static_cast<float>(item.texture->width()), h = static_cast<float>(item.texture->height());
        item.texRect = {uvRect.xMin * w, (1.0f - uvRect.yMax) * h, uvRect.xMax * w, (1.0f - uvRect.yMin) * h};
    }
    AddElementQuad(list, std::move(item));
}

void RawImage::Describe(FieldList<RawImage>& f) {
    f.Inherit<Graphic>();
    f.Field("texture", &RawImage::texture);
    f.Field("target", &RawImage::target);
}

}  // namespace pulsereel
