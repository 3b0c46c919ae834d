#include "module/effects/PhotoFraming.h"

#include <algorithm>
#include <array>

#include "engine/media/PhotoBlur.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace pulsereel {
namespace {

/// The fitted size of a photo of shape `aspect` in `window`, enlarged by at most `limit` toward covering it.
Vector2 FramedSize(Vector2 window, float aspect, float limit) {
    const float windowAspect = window.x / window.y;
    const Vector2 fitted = aspect > windowAspect ? Vector2{window.x, window.x / aspect} : Vector2{window.y * aspect, window.y};
    const float toCover = aspect > windowAspect ? aspect / windowAspect : windowAspect / aspect;
    const float scale = std::clamp(toCover, 1.0f, std::max(1.0f, limit));
    return {fitted.x * scale, fitted.y * scale};
}

/// Blurred copies made lately, so the theme list's previews and the shown theme
/// blur a new photo once. A few entries: the photos of one slideshow at most.
struct BlurredEntry {
    std::weak_ptr<Sprite> source;
    float radius = 0;
    std::shared_ptr<Sprite> blurred;
};
constexpr std::size_t kBlurredKept = 8;
std::array<BlurredEntry, kBlurredKept> blurredKept;
std::size_t nextBlurred = 0;

std::shared_ptr<Sprite> BlurredOf(const std::shared_ptr<Sprite>& photo, float radius) {
    for (const BlurredEntry& entry : blurredKept)
        if (entry.blurred && entry.source.lock() == photo && entry.radius == radius) return entry.blurred;
    auto blurred = std::make_shared<Sprite>(*photo);
    blurred->texture = media::BlurredCopy(*photo->texture, radius);
    blurredKept[nextBlurred] = {photo, radius, blurred};
    nextBlurred = (nextBlurred + 1) % kBlurredKept;
    return blurred;
}

}  // namespace

void PhotoFraming::Frame() {
    if (!image_) image_ = GetComponent<Image>();
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    auto* window = rect ? dynamic_cast<RectTransform*>(rect->parent()) : nullptr;
    if (!image_ || !image_->sprite || !window) return;
    const RectF shape = image_->sprite->rect;
    const Vector2 windowSize = window->size();
    if (!(shape.Width() > 0 && shape.Height() > 0 && windowSize.x > 0 && windowSize.y > 0)) return;
    rect->SetSize(FramedSize(windowSize, shape.Width() / shape.Height(), coverLimit));
}

void PhotoFraming::Describe(FieldList<PhotoFraming>& f) { f.Field("coverLimit", &PhotoFraming::coverLimit); }

void BlurredBackdrop::Refresh() {
    if (!image_) image_ = GetComponent<Image>();
    if (!image_ || !image_->sprite || image_->sprite == shown_ || !image_->sprite->texture) return;
    shown_ = BlurredOf(image_->sprite, radius);
    image_->sprite = shown_;
}

void BlurredBackdrop::Describe(FieldList<BlurredBackdrop>& f) { f.Field("radius", &BlurredBackdrop::radius); }

}  // namespace pulsereel
