#pragma once
// Interface building blocks shared by the screen generators: rectangles in the
// 720 x 1280 reference layout, the palette, and helpers that add the common
// elements (panels, labels, icon buttons, animators' state clips) to a document.

#include <string>

#include "tools/content/prefab/PrefabWriter.h"

namespace pulsereel::screens {

using content::Id;
using content::Json;
using content::PrefabWriter;

/// Anchors, pivot, position and size of an interface rectangle (canvas units, y up).
struct Rect {
    float anchorMinX = 0.5f, anchorMinY = 0.5f, anchorMaxX = 0.5f, anchorMaxY = 0.5f;
    float pivotX = 0.5f, pivotY = 0.5f;
    float x = 0, y = 0, width = 100, height = 100;
    float scale = 1;  ///< uniform local scale; 0 hides a panel that is shown by its scale

    /// Filling the parent.
    static Rect Stretch();
    /// Centred on the parent's centre plus (x, y).
    static Rect At(float x, float y, float width, float height);
    /// A band across the parent's full width, its bottom edge `bottom` above the parent's.
    static Rect Band(float bottom, float height);
    Json ToJson() const;
};

struct Colour {
    float r, g, b, a = 1.0f;
    Json ToJson() const { return Json::array({r, g, b, a}); }
};

namespace palette {
inline constexpr Colour kBackground{0.055f, 0.063f, 0.086f};
inline constexpr Colour kSurface{0.102f, 0.114f, 0.149f};
inline constexpr Colour kRaised{0.153f, 0.169f, 0.216f};
inline constexpr Colour kAccent{1.0f, 0.27f, 0.52f};
inline constexpr Colour kText{0.96f, 0.96f, 0.98f};
inline constexpr Colour kMuted{0.66f, 0.68f, 0.75f};
inline constexpr Colour kDim{0.0f, 0.0f, 0.0f, 0.62f};
inline constexpr Colour kUnchanged{1.0f, 1.0f, 1.0f};  ///< pictures drawn in their own colours
}  // namespace palette

inline constexpr const char* kFont = "fonts/DejaVuSans.ttf";
/// The bottom banner ad's height on the canvas (360 x 56 banner units across the 720-unit
/// width): the layers keep their bottom controls and sheets above it.
inline constexpr float kBannerSpace = 112.0f;

/// Builds interface objects on one layer of a document.
class Ui {
public:
    explicit Ui(PrefabWriter& document) : document_(document) {}

    /// A plain rectangle; with `colour`, an image of that colour behind its children.
    Id Panel(const std::string& name, Id parent, const Rect& rect);
    Id Panel(const std::string& name, Id parent, const Rect& rect, Colour colour);
    /// A text element filling `rect`.
    Id Label(const std::string& name, Id parent, const Rect& rect, const std::string& text, int size, Colour colour,
             const std::string& alignment = "MiddleCenter");
    /// An image showing a sprite (content path), tinted.
    Id Picture(const std::string& name, Id parent, const Rect& rect, const std::string& sprite, Colour tint = palette::kText);
    /// A button calling `operation` on `target` with `argument` (none: the code that
    /// copies it wires its taps): its ground is the `ground` sprite tinted, or a plain
    /// rectangle of that colour without one.
    Id Button(const std::string& name, Id parent, const Rect& rect, Id target, const std::string& operation,
              const std::string& ground = "", Colour groundColour = palette::kRaised, const std::string& argument = "");
    PrefabWriter& document() { return document_; }

private:
    PrefabWriter& document_;
};

/// An animator state whose clip moves a rectangle (`path` below the animator's object,
/// "" for its own) from `from` to `to` in `seconds` of real time, so panels slide the
/// same whether the preview plays or is stopped.
Json SlideState(const std::string& name, float fromX, float fromY, float toX, float toY, float seconds,
                const std::string& path = "");

}  // namespace pulsereel::screens
