#pragma once
// The drawing core of the sprite generator: a floating-point picture painted with
// shapes given as signed distances (negative inside, in pixels), so every edge is
// anti-aliased and every glow is a smooth falloff. Sprites are drawn white where
// the renderer tints them (particles, icons), in colour where they are final
// pictures (overlay layers, watermarks).

#include <functional>
#include <string>

#include "engine/render/Texture.h"

namespace pulsereel::sprites {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
float Length(Vec2 v);
/// `p` turned by `radians` about the origin.
Vec2 Rotated(Vec2 p, float radians);

/// Straight-alpha colour, 0..1.
struct Rgba {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};
inline constexpr Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};

/// Signed distance of a point (pixel coordinates, y down) to a shape.
using Distance = std::function<float(Vec2)>;
/// Amount 0..1 of paint at a point.
using Coverage = std::function<float(Vec2)>;

/// Pixel rectangle painted (half-open); empty means the whole picture.
struct Area {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    /// The square of half size `radius` around a point.
    static Area Around(Vec2 centre, float radius);
};

class SpriteCanvas {
public:
    SpriteCanvas(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 Centre() const { return {width_ * 0.5f, height_ * 0.5f}; }

    /// Paints `colour` over what is there ("over" blending), weighted by `coverage` at each pixel
    /// centre of `area` (the whole picture when empty).
    void Paint(const Coverage& coverage, Rgba colour, Area area = {});
    /// Adds light: colour times coverage, brightening without covering.
    void AddLight(const Coverage& coverage, Rgba colour, Area area = {});
    /// Premultiplied 8-bit picture.
    PixelBuffer ToPicture() const;

private:
    template <class Blend>
    void ForEach(const Coverage& coverage, float alpha, Area area, Blend blend);

    int width_;
    int height_;
    std::vector<float> pixels_;  // premultiplied RGBA
};

/// Anti-aliased inside of a shape.
Coverage Solid(Distance shape);
/// 1 inside, falling smoothly to 0 at `softness` pixels outside.
Coverage Soft(Distance shape, float softness);
/// A glow around a shape: exp falloff with distance outside it, `radius` pixels to 1/e^2.
Coverage Halo(Distance shape, float radius);
/// Coverage scaled by a factor.
Coverage Times(Coverage coverage, float factor);

Distance Circle(Vec2 centre, float radius);
Distance Ring(Vec2 centre, float radius, float halfThickness);
/// Capsule around a segment.
Distance Segment(Vec2 a, Vec2 b, float halfWidth);
/// Rounded rectangle centred at `centre`, half sizes `half`, corner radius `corner`, turned by `radians`.
Distance Box(Vec2 centre, Vec2 half, float corner, float radians = 0.0f);
/// Border of a rounded rectangle, `halfThickness` either side of its edge.
Distance BoxOutline(Vec2 centre, Vec2 half, float corner, float halfThickness);
/// A heart whose bounding box is about `size` pixels, centred at `centre`.
Distance Heart(Vec2 centre, float size, float radians = 0.0f);
/// A star of `points` tips between radii `inner` and `outer`, one tip up.
Distance Star(Vec2 centre, int points, float inner, float outer, float radians = 0.0f);
/// An ellipse of half axes `half` turned by `radians` (approximate distance, exact on the axes).
Distance Ellipse(Vec2 centre, Vec2 half, float radians = 0.0f);
/// Convex polygon through the points (any winding).
Distance Polygon(std::vector<Vec2> points);
Distance Union(Distance a, Distance b);
/// `a` with `b` cut out of it.
Distance Subtract(Distance a, Distance b);

/// Text drawn with the bundled font, `pixelSize` high, centred on `centre`.
/// Returns the drawn width in pixels.
float DrawText(SpriteCanvas& canvas, const std::string& text, int pixelSize, Vec2 centre, Rgba colour);
/// Width of the text at that size, pixels.
float TextWidth(const std::string& text, int pixelSize);

/// Deterministic pseudo-random numbers for scattered details (dust, grain, flakes).
class Scatter {
public:
    explicit Scatter(unsigned seed) : state_(seed * 2654435761u + 1u) {}
    /// Uniform in [lo, hi).
    float Range(float lo, float hi);

private:
    unsigned state_;
};

}  // namespace pulsereel::sprites
