#pragma once
// The renderer's own small math: points, colours, rectangles and 2D affine
// transforms. Kept apart from the engine core's math so the renderer stands alone;
// the core converts its Vector2/Color/Matrix4x4 into these when it fills a draw list.

#include <algorithm>
#include <cmath>

namespace pulsereel {

struct Point2 {
    float x = 0.0f;  ///< world units or pixels, by context; default 0
    float y = 0.0f;  ///< world units or pixels, by context; default 0
};

/// A colour with straight (not premultiplied) alpha, channels nominally 0..1.
/// Values above 1 are allowed where a shader brightens (tint doubling, light).
struct Rgba {
    float r = 1.0f;  ///< red, default 1
    float g = 1.0f;  ///< green, default 1
    float b = 1.0f;  ///< blue, default 1
    float a = 1.0f;  ///< alpha, default 1

    Rgba operator*(const Rgba& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Rgba operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    bool operator==(const Rgba&) const = default;
};

/// An axis-aligned rectangle by its corners; empty when max <= min.
struct RectF {
    float xMin = 0.0f;  ///< left edge, default 0
    float yMin = 0.0f;  ///< bottom edge (world) or top edge (pixels), default 0
    float xMax = 0.0f;  ///< right edge, default 0
    float yMax = 0.0f;  ///< top edge (world) or bottom edge (pixels), default 0

    float Width() const { return xMax - xMin; }
    float Height() const { return yMax - yMin; }
    bool Empty() const { return !(xMax > xMin && yMax > yMin); }
};

/// x' = a*x + b*y + c, y' = d*x + e*y + f.
struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f;
    float d = 0.0f, e = 1.0f, f = 0.0f;

    static Affine2D Translate(float tx, float ty) { return {1, 0, tx, 0, 1, ty}; }
    static Affine2D Scale(float sx, float sy) { return {sx, 0, 0, 0, sy, 0}; }
    /// Counter-clockwise rotation by degrees in a y-up frame.
    static Affine2D Rotate(float degrees);
    /// Translate * Rotate * Scale, the usual object transform.
    static Affine2D TRS(Point2 position, float degrees, Point2 scale);

    Point2 Apply(Point2 p) const { return {a * p.x + b * p.y + c, d * p.x + e * p.y + f}; }
    float Determinant() const { return a * e - b * d; }
    /// The inverse; a singular transform gives all zeros.
    Affine2D Inverse() const;
    /// this * o: applies o first.
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + b * o.d, a * o.b + b * o.e, a * o.c + b * o.f + c,
                d * o.a + e * o.d, d * o.b + e * o.e, d * o.c + e * o.f + f};
    }
};

}  // namespace pulsereel
