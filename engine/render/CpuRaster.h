#pragma once
// Internal to the software device: items prepared for one camera in picture
// pixels, and the code that shades them into one strip. Every pixel's result
// depends only on its own coordinates and the item, never on the strip it falls
// in, so any split of the picture gives the same picture.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RenderMath.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace pulsereel::raster {

/// Half-open pixel rectangle.
struct IRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    IRect Intersect(const IRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

/// Brightness factors are 8.8 fixed point (256 = unchanged); capped at 16x.
inline constexpr int kFixedOne = 256;
inline constexpr int kMaxFactor = 16 * kFixedOne;
/// A linear gradient is looked up in this many steps (finer than 8-bit colour can show).
inline constexpr int kGradientSteps = 1024;

struct Shade {
    BlendMode blend = BlendMode::Alpha;
    std::array<std::int32_t, 4> k{kFixedOne, kFixedOne, kFixedOne, kFixedOne};  // premultiplied tint
    bool identity = true;    // k is all kFixedOne
    bool lit = false;
    int grayAmount = 0;      // 0..256, the shader's grey
    ToneMode tone = ToneMode::None;
    int toneFactor = 0;      // 0..256
};

/// A colour gradient over a quad; kept apart from the quad since few have one.
struct Gradient {
    float gu = 0, gv = 0, g0 = 0;  // linear gradient: t = gu*u + gv*v + g0
    float offU = 0, offV = 0;      // diagonal shifts
    std::array<std::array<float, 4>, 4> colors{};  // premultiplied 0..1
    std::vector<std::array<std::int32_t, 4>> ramp;  // linear gradient: kGradientSteps factors along t
    std::vector<std::uint32_t> rampWhite;           // the same applied to white, as pixels
};

struct Quad {
    IRect bounds;
    Affine2D toUv;        // pixel point to quad coordinates, u right and v down, both 0..1 inside
    const PixelBuffer* texels = nullptr;  // null: white
    Texture::Stamp texelsStamp = 0;       // the content the texels hold
    Affine2D toTexel;     // pixel point to texel coordinates of the texels
    int clampX0 = 0, clampY0 = 0, clampX1 = 0, clampY1 = 0;  // inclusive texel limits (the sprite rect)
    bool direct = false;  // one texel per pixel: texel (x + dx, y + dy)
    bool opaqueTexels = false;  // every texel has alpha 255
    int dx = 0, dy = 0;
    Shade shade;
    FillMethod fill = FillMethod::None;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    std::unique_ptr<Gradient> gradient;  // null: none; linear when its ramp is filled, otherwise diagonal
};

struct Line {
    IRect bounds;
    std::vector<std::array<float, 4>> segments;  // x0, y0, x1, y1 in pixels
    float halfWidth = 0.5f;
    Shade shade;
};

struct Glow {
    IRect bounds;
    float cx = 0, cy = 0, radius2 = 1;
    std::array<float, 4> color{};  // premultiplied, 0..255 scale, intensity included
};

struct Light {
    float x = 0, y = 0, invRange2 = 0;
    std::array<float, 3> color{};  // intensity included
};

struct Lighting {
    std::array<float, 3> ambient{};
    std::vector<Light> lights;
};

void DrawQuad(const Quad& q, const IRect& area, PixelBuffer& target, const Lighting& lighting);
/// One piece of a row of a quad as DrawQuad draws it: row y, pixels [x0, x0 + n).
struct RowPiece {
    int y = 0, x0 = 0, n = 0;
};
/// Room a piece's pixels take: n rounded up to whole groups of four.
constexpr int PaddedLength(int n) { return (n + 3) & ~3; }
/// The pieces of the quad inside `strip`, in drawing order.
void PiecesOf(const Quad& q, const IRect& strip, std::vector<RowPiece>& pieces);
/// A sampled quad's piece as sampled, the fill applied, into px of
/// PaddedLength(n), the room past n emptied. What it gives depends on the
/// quad's texels and mapping and its fill, never on its colours.
void SamplePiece(const Quad& q, const RowPiece& piece, std::uint32_t* px);
/// Whether ShadeSamples changes anything: a tint, a gradient, an unlit grey or tone.
bool ShadesSamples(const Quad& q);
/// Turns SamplePiece's colours, in place, into the piece's colours before the
/// lights (all of its shading for an unlit quad): a beat that changes only a
/// layer's colours needs no new samples.
void ShadeSamples(const Quad& q, const RowPiece& piece, std::uint32_t* px);
/// Lights (a lit quad) and blends a piece's colours from ShadeSamples: drawing
/// every piece this way gives exactly the pixels DrawQuad gives.
void BlendPiece(const Quad& q, const RowPiece& piece, const IRect& strip, const Lighting& lighting,
                const std::uint32_t* shaded, PixelBuffer& target);
/// Whether drawing the quad sets every pixel of `area` to a colour of its own,
/// whatever was there: opaque texels at full alpha, alpha blending, nothing that
/// makes pixels transparent (fill, gradient), and the area inside the quad.
bool CoversOpaquely(const Quad& q, const IRect& area);
/// The columns of `strip`, over all of its rows, that the quad covers as
/// CoversOpaquely says (a framed photo narrower than the picture); empty when
/// none, or fewer than sixteen.
IRect CoveredColumns(const Quad& q, const IRect& strip);
/// Off finds no covered columns, so every item draws all of its pixels (for tests).
void UseCoveredColumns(bool on);
/// The parts of `area` left and right of the columns `hidden` spans (either may be empty).
std::array<IRect, 2> OutsideColumns(const IRect& area, const IRect& hidden);
void DrawLine(const Line& l, const IRect& area, PixelBuffer& target);
void DrawGlow(const Glow& g, const IRect& area, PixelBuffer& target);
void Fill(const IRect& area, PixelBuffer& target, std::array<std::uint8_t, 4> premultiplied);

/// White times 8.8 factors, as a premultiplied pixel (bytes R, G, B, A).
std::uint32_t WhiteTimes(const std::array<std::int32_t, 4>& k);

/// Sampled quads use AVX2 where the processor has it (on by default), else SSE2;
/// both give the same pixels. Off lets tests compare the two.
void UseWideVectors(bool on);

/// Quads drawn at twice their texel size or more, axis-aligned (soft bokeh,
/// glows, a theme's half-size lit backdrop), take a cheaper sampling that rounds differently from the bilinear
/// one by at most one step (on by default; off draws them exactly, for tests).
void UseMagnifiedSprites(bool on);

/// Glows so wide that their brightness barely bends over two pixels take a
/// cheaper drawing, worked out on a half-size grid and spread bilinearly: a
/// quarter step of 255 from the spreading, two at most with rounding (on by
/// default; off draws every glow exactly, for tests).
void UseHalfResolutionGlows(bool on);

/// Blends one premultiplied source pixel onto a destination pixel (exposed for tests of the formulas).
void BlendPixel(BlendMode mode, const std::uint8_t* src, std::uint8_t* dst);

}  // namespace pulsereel::raster
