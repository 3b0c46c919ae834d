#include "engine/ui/RawImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/data/Assets.h"
#include "engine/ui/Canvas.h"

namespace pulsereel {
namespace {

/// Reports to a picture drawn at its shown size how large an overlay element
/// shows it, when any of the element lies on the screen.
void ReportShownSize(RenderTarget& target, const QuadItem& item, const RectF& uvRect) {
    const ScreenState& screen = Engine::Current().screen();
    const Vector2 corners[4] = {item.transform.Apply({item.rect.xMin, item.rect.yMin}), item.transform.Apply({item.rect.xMax, item.rect.yMin}),
                                item.transform.Apply({item.rect.xMin, item.rect.yMax}), item.transform.Apply({item.rect.xMax, item.rect.yMax})};
    RectF bounds{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vector2& c : corners) {
        bounds.xMin = std::min(bounds.xMin, c.x);
        bounds.yMin = std::min(bounds.yMin, c.y);
        bounds.xMax = std::max(bounds.xMax, c.x);
        bounds.yMax = std::max(bounds.yMax, c.y);
    }
    if (item.clipped) bounds = {std::max(bounds.xMin, item.clip.xMin), std::max(bounds.yMin, item.clip.yMin),
                                std::min(bounds.xMax, item.clip.xMax), std::min(bounds.yMax, item.clip.yMax)};
    if (bounds.xMax <= 0.0f || bounds.yMax <= 0.0f || bounds.xMin >= static_cast<float>(screen.width) ||
        bounds.yMin >= static_cast<float>(screen.height) || bounds.xMax <= bounds.xMin || bounds.yMax <= bounds.yMin)
        return;
    // The whole picture's size on screen: the rectangle along each of its turned axes,
    // over the part of the picture it shows.
    const float shownPartX = uvRect.xMax - uvRect.xMin, shownPartY = uvRect.yMax - uvRect.yMin;
    if (!(shownPartX > 0.0f) || !(shownPartY > 0.0f)) return;
    target.ShownAt(item.rect.Width() * std::hypot(item.transform.a, item.transform.d) / shownPartX,
                   item.rect.Height() * std::hypot(item.transform.b, item.transform.e) / shownPartY);
}

}  // namespace

void RawImage::AddItems(DrawList& list, std::uint32_t order) {
    QuadItem item = ElementQuad(order);
    item.texture = shownTexture();
    if (target && target->drawnAtShownSize())
        if (const Canvas* root = canvas(); root != nullptr && root->renderMode == CanvasRenderMode::ScreenSpaceOverlay)
            ReportShownSize(*target, item, uvRect);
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
