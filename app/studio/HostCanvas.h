#pragma once
// What the host's own screens draw with: a picture the size of the module's
// screen, laid out in a fixed 360-unit-wide frame so every screen scales with
// the window, filled each frame with boxes, pictures and shaped text through the
// engine's renderer. Buttons drawn this frame are what the next click can hit.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"

namespace pulsereel {

/// A box in layout units: from the top left, y down.
struct Box {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
};

/// The host screens' colours (straight alpha).
namespace palette {
inline constexpr Color kBackground{0.07f, 0.07f, 0.10f, 1.0f};
inline constexpr Color kPanel{0.15f, 0.15f, 0.20f, 1.0f};
inline constexpr Color kAccent{0.91f, 0.27f, 0.45f, 1.0f};
inline constexpr Color kText{0.96f, 0.96f, 0.98f, 1.0f};
inline constexpr Color kDim{0.62f, 0.62f, 0.70f, 1.0f};
inline constexpr Color kWarning{1.0f, 0.78f, 0.35f, 1.0f};
}  // namespace palette

class HostCanvas {
public:
    /// The layout frame's width in units; its height follows the screen (640 at 9:16).
    static constexpr float kUnitsWide = 360.0f;

    /// Starts a frame for a screen of `width` x `height` pixels: nothing drawn, no buttons.
    void Begin(int width, int height);
    /// The frame's height in layout units.
    float unitsHigh() const { return height_ / scale_; }

    void Fill(const Box& box, Color color);
    /// The picture scaled to cover the box, cropped evenly on the longer side.
    void Picture(const Box& box, const Texture& picture);
    /// `size` is the letters' em in layout units; long text wraps inside the box.
    void Label(const Box& box, std::string_view text, float size, Color color = palette::kText,
               TextAnchor alignment = TextAnchor::MiddleLeft);
    /// A filled box with its label centred; a click inside runs `action`.
    void Button(const Box& box, std::string_view label, std::function<void()> action, Color fill = palette::kAccent);
    /// A click inside the box runs `action` (over what is drawn there); `name` finds it.
    void Region(const Box& box, std::function<void()> action, std::string name = {});
    /// A click inside the box runs `action` with how far across it landed, 0..1 (seek bars).
    void Track(const Box& box, std::function<void(float across)> action, std::string name = {});

    /// Runs the action of the last button drawn under `pixel` (screen pixels from the
    /// top left); false when none is there.
    bool Click(Vector2 pixel);
    /// Nothing can be hit until the next picture (the screen it showed has changed).
    void ForgetClicks();
    /// Draws the frame into its picture.
    void Render(RenderDevice& device);
    /// The last picture drawn (premultiplied, opaque).
    const PixelBuffer& picture() const;
    /// Where the last picture shows the button or region of that name (its label for a
    /// button), in screen pixels from the top left: where a user clicks it.
    std::optional<Vector2> PixelOf(std::string_view name) const;
    /// True when a text of the last picture contains `part`.
    bool Shows(std::string_view part) const;

private:
    RectF Local(const Box& box) const;

    int width_ = 1, height_ = 1;
    float scale_ = 1.0f;  // pixels per layout unit
    DrawList list_;
    struct Hit {
        Box box;
        std::string name;
        std::function<void(Vector2 point)> action;  // the click in layout units
    };
    std::vector<Hit> hits_;      // drawn this frame
    std::vector<Hit> clickable_; // of the last picture rendered, what a click sees
    std::vector<std::string> shown_;  // the texts of the last picture
    RenderTargetPtr target_;
    std::uint32_t order_ = 0;
};

}  // namespace pulsereel
