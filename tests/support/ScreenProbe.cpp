/*
 * Turns a scene object into a pixel rectangle on the screen, then either clicks its centre or
 * averages the rendered pixels inside it. Path overloads look the object up and defer to the
 * GameObject ones, while the measuring methods share ForEachPixel for clipping. Rectangles come
 * from the current layout but pixels from the last rendered picture, so a frame has to be rendered
 * after a change before the two agree.
 */
#include "tests/support/ScreenProbe.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderRuntime.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRuntime.h"

namespace pulsereel::test {

namespace {

// Clips the rectangle to the picture, so parts outside are skipped and an empty overlap visits
// nothing. The visitor gets a pointer to the first of a pixel's four bytes: in a picture 100 wide,
// x 5 and y 2 start at byte 820.
template <class Visit>
void ForEachPixel(const PixelBuffer& picture, const PixelRect& rect, Visit visit) {
    for (int y = std::max(rect.y0, 0); y < std::min(rect.y1, picture.height); ++y)
        for (int x = std::max(rect.x0, 0); x < std::min(rect.x1, picture.width); ++x)
            visit(&picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4]);
}

}  // namespace

bool ScreenProbe::Tap(std::string_view path) { return PointerInput::Current().ClickObject(path); }

bool ScreenProbe::Tap(GameObject& object) {
    const PixelRect rect = ScreenRectOf(object);
    if (rect.empty()) return false;
    return PointerInput::Current().Click({(rect.x0 + rect.x1) * 0.5f, (rect.y0 + rect.y1) * 0.5f});
}

PixelRect ScreenProbe::ScreenRectOf(std::string_view path) {
    Handle<GameObject> object = GameObject::Find(path);
    return object ? ScreenRectOf(*object) : PixelRect{};
}

// Gives an empty rectangle for an inactive object or one whose transform is not a RectTransform.
PixelRect ScreenProbe::ScreenRectOf(GameObject& object) {
    auto* rect = dynamic_cast<RectTransform*>(&object.transform());
    if (rect == nullptr || !object.activeInHierarchy()) return {};
    Engine& engine = Engine::Current();
    // The visitor does nothing on purpose; the walk has to come before WorldCorners so that the
    // corners reflect the fitted canvases.
    engine.Service<UiRuntime>().ForEachOverlayGraphic([](Graphic&) {});  // canvases fitted to the screen
    const auto corners = rect->WorldCorners();
    const int height = engine.screen().height;
    // World y runs up and picture y runs down, so the top edge comes from the larger y. Edges
    // round outwards to cover partly touched pixels: with height 1000, corners at y 100.2 and
    // 300.5 give y0 699 and y1 900.
    PixelRect pixels{static_cast<int>(std::floor(std::min(corners[0].x, corners[2].x))),
                     height - static_cast<int>(std::ceil(std::max(corners[0].y, corners[2].y))),
                     static_cast<int>(std::ceil(std::max(corners[0].x, corners[2].x))),
                     height - static_cast<int>(std::floor(std::min(corners[0].y, corners[2].y)))};
    // A control wholly off the screen collapses here to zero width or height, which empty() then
    // reports.
    pixels.x0 = std::clamp(pixels.x0, 0, engine.screen().width);
    pixels.x1 = std::clamp(pixels.x1, 0, engine.screen().width);
    pixels.y0 = std::clamp(pixels.y0, 0, height);
    pixels.y1 = std::clamp(pixels.y1, 0, height);
    return pixels;
}

bool ScreenProbe::OnScreen(std::string_view path) { return !ScreenRectOf(path).empty(); }

Color ScreenProbe::MeanColour(const PixelRect& rect) {
    double sum[3] = {0, 0, 0};
    std::size_t count = 0;
    ForEachPixel(Screen(), rect, [&](const std::uint8_t* p) {
        for (int c = 0; c < 3; ++c) sum[c] += p[c];
        ++count;
    });
    // Alpha 0 tells a rectangle without pixels from a black one, which has alpha 1.
    if (count == 0) return {0, 0, 0, 0};
    const auto mean = [&](int c) { return static_cast<float>(sum[c] / (255.0 * static_cast<double>(count))); };
    return {mean(0), mean(1), mean(2), 1};
}

// The weights add up to 1, so white gives 1; a rectangle without pixels gives 0.
float ScreenProbe::MeanLuma(const PixelRect& rect) {
    const Color c = MeanColour(rect);
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// The earlier picture has to be a real copy, because Screen returns a reference to the device's
// pixels. Alpha is left out of the comparison.
float ScreenProbe::Difference(const PixelBuffer& earlier, const PixelRect& rect) {
    const PixelBuffer& now = Screen();
    // Pictures of different sizes have no matching pixels and count as wholly different.
    if (now.width != earlier.width || now.height != earlier.height) return 1.0f;
    double sum = 0;
    std::size_t count = 0;
    const std::uint8_t* base = now.rgba.data();
    ForEachPixel(now, rect, [&](const std::uint8_t* p) {
        // Equal sizes make the byte offset of a pixel the same in both pictures.
        const std::uint8_t* q = earlier.rgba.data() + (p - base);
        for (int c = 0; c < 3; ++c) sum += std::abs(static_cast<int>(p[c]) - static_cast<int>(q[c]));
        count += 3;
    });
    return count == 0 ? 0.0f : static_cast<float>(sum / (255.0 * static_cast<double>(count)));
}

const PixelBuffer& ScreenProbe::Screen() { return RenderRuntime::Current().device().Screen().pixels(); }

}  // namespace pulsereel::test
