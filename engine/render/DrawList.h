#pragma once
// Everything there is to draw this frame, as plain records the scene fills in:
// textured quads (sprites, images, particles, picture elements), line strips,
// soft radial glows (lights, lens flares) and text runs, plus the point lights
// that lit materials see. A camera draws the items on the layers it sees, ordered
// by sorting order, then hierarchy order, then the order they were added.
//
// Items borrow their textures, materials and fonts: the owners keep them alive
// until the render call returns.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RenderMath.h"
#include "engine/render/Texture.h"

namespace pulsereel {

class Font;

/// Shared by every kind of item.
struct DrawOrder {
    int layer = 0;                     ///< scene layer 0..31, tested against the camera's culling mask; default 0
    int sortingOrder = 0;              ///< lower draws first; default 0
    std::uint32_t hierarchyOrder = 0;  ///< position in the scene tree, depth first; default 0
    bool clipped = false;              ///< true: only pixels inside `clip` are drawn; default false
    RectF clip;                        ///< rectangular mask in world units (scroll views)
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

/// Image fill: which part of a quad shows, driven by an amount 0..1.
struct ImageFill {
    FillMethod method = FillMethod::None;  ///< default None (the whole quad)
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    /// Radial360: 0 bottom, 1 right, 2 top, 3 left. Default 0.
    int origin = 0;
    float amount = 1.0f;    ///< shown fraction, clamped to 0..1; default 1
    bool clockwise = true;  ///< Radial360 direction; default true
};

enum class GradientDirection { Horizontal = 0, Vertical = 1, Angle = 2, Diagonal = 3 };

/// A colour gradient multiplied over a quad (a UI mesh effect).
/// Linear kinds go from color1 to color2: Horizontal left to right, Vertical top
/// to bottom, Angle along the rotation (0 as Vertical, -90 as Horizontal).
/// Diagonal blends four corners: color1 top left, color2 top right, color3
/// bottom left, color4 bottom right.
struct GradientEffect {
    bool enabled = false;                                   ///< default false
    GradientDirection direction = GradientDirection::Horizontal;  ///< default Horizontal
    Color color1 = Color::White(), color2 = Color::White(), color3 = Color::White(), color4 = Color::White();                    ///< straight alpha; default white
    float rotation = 0.0f;  ///< degrees, Angle only; default 0
    float offset = 0.0f;    ///< shifts the blend along the gradient, fraction of the quad; default 0
    float offset2 = 0.0f;   ///< Diagonal: horizontal shift (offset is the vertical one); default 0
};

enum class ToneMode { None, Grayscale, Sepia, Negative };

/// A UI tone effect: the drawn colour moves toward its tone by `factor`.
struct ToneEffect {
    ToneMode mode = ToneMode::None;  ///< default None
    float factor = 1.0f;             ///< 0 original .. 1 full tone, clamped; default 1
};

struct QuadItem : DrawOrder {
    Affine2D transform;             ///< local to world
    RectF rect;                     ///< the quad in local units, y up
    const Texture* texture = nullptr;  ///< null: plain white
    RectF texRect;                  ///< reported pixels, top-left origin; empty: the whole texture
    Color color = Color::White();                     ///< vertex colour, straight alpha; default white
    const Material* material = nullptr;  ///< null: the fallback sprite shader
    ImageFill fill;
    GradientEffect gradient;
    ToneEffect tone;
};

struct LineStripItem : DrawOrder {
    std::vector<Vector2> points;     ///< world positions, joined in order
    float width = 0.1f;             ///< world units; default 0.1
    Color color = Color::White();                     ///< straight alpha; default white
    const Material* material = nullptr;  ///< blend and tint; null: alpha blended
};

/// A soft round light spot, added onto the picture with a shoulder (soft additive).
struct GlowItem : DrawOrder {
    Vector2 center;                  ///< world position
    float radius = 1.0f;            ///< world units where the glow fades to nothing; default 1
    Color color = Color::White();                     ///< straight alpha; default white
    float intensity = 1.0f;         ///< brightness factor at the centre; default 1
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// A styled stretch of a text (rich-text tags): code points [begin, end).
struct TextSpan {
    std::size_t begin = 0, end = 0;  ///< code point indices of the text
    float sizeScale = 1.0f;          ///< size relative to the item's font size; default 1
    bool bold = false;               ///< drawn as a doubled stroke; default false
    bool italic = false;             ///< drawn slanted; default false
    Color color = Color::White();    ///< straight alpha; default white
};

/// What is drawn behind the letters so they read on any picture.
enum class TextEffect { None = 0, Shadow = 1, Outline = 2 };

struct TextItem : DrawOrder {
    Affine2D transform;             ///< local to world
    RectF rect;                     ///< the layout box in local units, y up
    std::string text;               ///< UTF-8
    Font* font = nullptr;           ///< null: nothing is drawn; letters it lacks come from the fallback fonts
    float fontSize = 0.3f;          ///< em size in local units; default 0.3
    Color color = Color::White();                     ///< straight alpha; default white
    TextAnchor alignment = TextAnchor::UpperLeft;  ///< default UpperLeft
    bool wrap = true;               ///< break lines to fit the box width; default true
    float lineSpacing = 1.0f;       ///< multiple of the font's line height; default 1
    /// Styled stretches; code points outside every span take `color` at the item's size. Default none.
    std::vector<TextSpan> spans;
    /// Shrink (then wrap) so the whole text fits the box; default false (the text keeps its size).
    bool bestFit = false;
    float minFontSize = 0.0f;       ///< smallest size best fit goes to, local units; default 0 (a tenth of fontSize)
    TextEffect effect = TextEffect::None;  ///< default None
    Color effectColor{0.0f, 0.0f, 0.0f, 0.6f};  ///< straight alpha; default 60 % black
};

/// A light that lit materials ("Sprites/Lit") see.
struct PointLight {
    Vector2 position;                ///< world position
    Color color = Color::White();                     ///< default white
    float intensity = 1.0f;         ///< default 1
    float range = 5.0f;             ///< world units where it stops reaching; default 5
};

class DrawList {
public:
    void Add(QuadItem item) { Push(quads, std::move(item), Kind::Quad); }
    void Add(LineStripItem item) { Push(lines, std::move(item), Kind::Line); }
    void Add(GlowItem item) { Push(glows, std::move(item), Kind::Glow); }
    void Add(TextItem item) { Push(texts, std::move(item), Kind::Text); }
    /// Empties the list and keeps its memory for the next frame.
    void Clear();

    std::vector<PointLight> lights;
    Color ambient{0.2f, 0.2f, 0.2f, 1.0f};  ///< light every lit material gets; default dark grey

    enum class Kind : std::uint8_t { Quad, Line, Glow, Text };
    struct Entry {
        Kind kind;
        std::uint32_t index;  ///< into the vector of its kind
    };
    std::vector<QuadItem> quads;
    std::vector<LineStripItem> lines;
    std::vector<GlowItem> glows;
    std::vector<TextItem> texts;
    std::vector<Entry> entries;  ///< every item in the order it was added

private:
    template <class T>
    void Push(std::vector<T>& v, T&& item, Kind kind) {
        entries.push_back({kind, static_cast<std::uint32_t>(v.size())});
        v.push_back(std::move(item));
    }
};

}  // namespace pulsereel
