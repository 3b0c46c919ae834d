/*
 * Builds one quad per image and frame: the element's base quad, then the sprite's current frame,
 * the aspect fit and the fill, before handing it on to be drawn. The image remembers which sprite
 * it last drew and since when, which gives a flipbook its own clock.
 */
#include "engine/ui/Image.h"

#include "engine/core/Time.h"
#include "engine/data/Assets.h"

namespace pulsereel {
namespace {

FillMethod ToFill(ImageFillMethod method) {
    switch (method) {
        case ImageFillMethod::Horizontal: return FillMethod::Horizontal;
        case ImageFillMethod::Vertical: return FillMethod::Vertical;
        // Radial360 leaves the switch and shares the final return with any value outside the enum.
        case ImageFillMethod::Radial360: break;
    }
    return FillMethod::Radial360;
}

/// The largest rect of the sprite's shape centred in `box`.
RectF FitAspect(RectF box, float aspect) {
    // Without a usable aspect or area the box is returned whole, which also keeps the divisions
    // below away from zero.
    if (!(aspect > 0.0f) || box.Empty()) return box;
    const float w = box.Width(), h = box.Height();
    const float cx = (box.xMin + box.xMax) * 0.5f, cy = (box.yMin + box.yMax) * 0.5f;
    // Example: aspect 1 in a 200 x 100 box is limited by height and gives 100 x 100; aspect 2 in a
    // 100 x 200 box is limited by width and gives 100 x 50.
    const float fw = w / h > aspect ? h * aspect : w, fh = w / h > aspect ? h : w / aspect;
    return {cx - fw * 0.5f, cy - fh * 0.5f, cx + fw * 0.5f, cy + fh * 0.5f};
}

}  // namespace

void Image::AddItems(DrawList& list, std::uint32_t order) {
    QuadItem item = ElementQuad(order);
    if (sprite) {
        item.texture = sprite->texture.get();
        // A different sprite restarts the clock, so its first drawn frame is taken at time 0.
        if (shownSprite_ != sprite.get()) {
            shownSprite_ = sprite.get();
            shownSince_ = Time::GameTime();
        }
        item.texRect = sprite->FrameAt(Time::GameTime() - shownSince_);
        // Narrows only the drawn quad; Contains still tests the element's full rectangle.
        if (preserveAspect && sprite->rect.Height() > 0.0f) item.rect = FitAspect(item.rect, sprite->rect.Width() / sprite->rect.Height());
    }
    if (type == ImageType::Filled) {
        item.fill.method = ToFill(fillMethod);
        item.fill.origin = fillOrigin;
        item.fill.amount = Mathf::Clamp01(fillAmount_);  // a loaded value may lie outside
        item.fill.clockwise = fillClockwise;
    }
    AddElementQuad(list, std::move(item));
}

void Image::Describe(FieldList<Image>& f) {
    f.Inherit<Graphic>();
    f.Field("sprite", &Image::sprite);
    f.Field("type", &Image::type);
    f.Field("fillMethod", &Image::fillMethod);
    f.Field("fillOrigin", &Image::fillOrigin);
    f.Field("fillClockwise", &Image::fillClockwise);
    f.Field("fillAmount", &Image::fillAmount_);
    f.Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace pulsereel
