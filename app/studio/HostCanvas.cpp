/*
 * Collects one frame of boxes, pictures and text as a draw list in screen pixels, renders it, and
 * turns clicks into the actions registered with it. A frame runs Begin, then the drawing calls,
 * then Render; each item drawn takes the next hierarchy order, so later ones lie on top. Regions
 * gather in hits_ and become clickable_ only when Render has drawn them, so a click is matched
 * against the picture last shown and not the one being laid out.
 */
#include "app/studio/HostCanvas.h"

#include <algorithm>

#include "engine/ui/Text.h"

namespace pulsereel {

void HostCanvas::Begin(int width, int height) {
    // At least one pixel each way keeps scale_ above zero, as unitsHigh and Click divide by it. At
    // 720 x 1280 the scale is 2 and the frame 640 units high.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    scale_ = static_cast<float>(width_) / kUnitsWide;
    list_.Clear();
    hits_.clear();
    order_ = 0;
    Fill({0, 0, kUnitsWide, unitsHigh()}, palette::kBackground);
}

RectF HostCanvas::Local(const Box& box) const {
    // The camera sees one world unit per pixel with y up from the bottom edge.
    const float top = static_cast<float>(height_) - box.y * scale_;
    // At 720 x 1280 the box {24, 36, 312, 48} becomes x 48 to 672 and y 1112 to 1208.
    return {box.x * scale_, top - box.height * scale_, (box.x + box.width) * scale_, top};
}

void HostCanvas::Fill(const Box& box, Color color) {
    QuadItem quad;
    quad.hierarchyOrder = order_++;
    quad.rect = Local(box);
    quad.color = color;
    list_.Add(std::move(quad));
}

// Cuts the texture rectangle rather than stretching: a 400 x 300 picture in a square box keeps 300
// of its width, x 50 to 350. Only a pointer to the texture is stored, so it must live until Render
// has run.
void HostCanvas::Picture(const Box& box, const Texture& picture) {
    if (picture.width() <= 0 || picture.height() <= 0 || box.width <= 0 || box.height <= 0) return;
    const float boxAspect = box.width / box.height;
    const float pictureAspect = static_cast<float>(picture.width()) / static_cast<float>(picture.height());
    RectF shown{0, 0, static_cast<float>(picture.width()), static_cast<float>(picture.height())};
    if (pictureAspect > boxAspect) {
        const float keep = shown.xMax * boxAspect / pictureAspect;
        shown.xMin = (shown.xMax - keep) * 0.5f;
        shown.xMax = shown.xMin + keep;
    } else {
        const float keep = shown.yMax * pictureAspect / boxAspect;
        shown.yMin = (shown.yMax - keep) * 0.5f;
        shown.yMax = shown.yMin + keep;
    }
    QuadItem quad;
    quad.hierarchyOrder = order_++;
    quad.rect = Local(box);
    quad.texture = &picture;
    quad.texRect = shown;
    list_.Add(std::move(quad));
}

void HostCanvas::Label(const Box& box, std::string_view text, float size, Color color, TextAnchor alignment) {
    if (text.empty()) return;
    TextItem item;
    item.hierarchyOrder = order_++;
    item.rect = Local(box);
    item.text = std::string(text);
    item.font = DefaultFont().get();  // the bundled font lives for the process
    item.fontSize = std::max(1.0f, size * scale_);
    item.color = color;
    item.alignment = alignment;
    list_.Add(std::move(item));
}

void HostCanvas::Button(const Box& box, std::string_view label, std::function<void()> action, Color fill) {
    Fill(box, fill);
    Label(box, label, std::min(16.0f, box.height * 0.42f), palette::kText, TextAnchor::MiddleCenter);
    Region(box, std::move(action), std::string(label));
}

void HostCanvas::Region(const Box& box, std::function<void()> action, std::string name) {
    hits_.push_back({box, std::move(name), [action = std::move(action)](Vector2) { action(); }});
}

void HostCanvas::Track(const Box& box, std::function<void(float)> action, std::string name) {
    // Click calls this only for points inside the box, so a box of zero width never gets as far as
    // the division.
    hits_.push_back({box, std::move(name), [box, action = std::move(action)](Vector2 point) {
                         action(std::clamp((point.x - box.x) / box.width, 0.0f, 1.0f));
                     }});
}

bool HostCanvas::Click(Vector2 pixel) {
    const Vector2 point{pixel.x / scale_, pixel.y / scale_};
    // Backwards, so the region registered last wins where several overlap.
    for (auto hit = clickable_.rbegin(); hit != clickable_.rend(); ++hit) {
        if (!hit->box.Contains(point)) continue;
        // What the action changes is only seen in the next picture: until then nothing can be hit.
        const std::function<void(Vector2)> action = std::move(hit->action);
        // This destroys the hit, so its action was moved to a local first and stays alive while it
        // runs.
        ForgetClicks();
        action(point);
        return true;
    }
    return false;
}

void HostCanvas::Render(RenderDevice& device) {
    if (!target_ || target_->width() != width_ || target_->height() != height_)
        target_ = device.CreateRenderTarget(width_, height_, 0);
    if (!target_) return;
    RenderCamera camera;
    camera.target = target_;
    camera.background = palette::kBackground;
    camera.position = {static_cast<float>(width_) * 0.5f, static_cast<float>(height_) * 0.5f};
    camera.orthographicSize = static_cast<float>(height_) * 0.5f;
    device.Render(camera, list_);
    clickable_ = std::move(hits_);
    hits_.clear();
    shown_.clear();
    for (const TextItem& text : list_.texts) shown_.push_back(text.text);
}

void HostCanvas::ForgetClicks() { clickable_.clear(); }

// Searches from the last drawn, as Click does, so a repeated name gives the topmost one. At scale
// 2 a box {24, 194, 150, 40} gives (198, 428).
std::optional<Vector2> HostCanvas::PixelOf(std::string_view name) const {
    for (auto hit = clickable_.rbegin(); hit != clickable_.rend(); ++hit)
        if (hit->name == name)
            return Vector2{(hit->box.x + hit->box.width * 0.5f) * scale_, (hit->box.y + hit->box.height * 0.5f) * scale_};
    return std::nullopt;
}

bool HostCanvas::Shows(std::string_view part) const {
    return std::any_of(shown_.begin(), shown_.end(), [part](const std::string& text) { return text.find(part) != std::string::npos; });
}

const PixelBuffer& HostCanvas::picture() const {
    // Static, so the returned reference stays valid when nothing has been rendered yet.
    static const PixelBuffer kNothing(1, 1);
    return target_ ? target_->pixels() : kNothing;
}

}  // namespace pulsereel
