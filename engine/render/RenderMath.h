#pragma once
// The renderer's 2D geometry on top of the engine's vectors and colours:
// rectangles and 2D affine transforms.

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace pulsereel {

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
    static Affine2D TRS(Vector2 position, float degrees, Vector2 scale);

    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + c, d * p.x + e * p.y + f}; }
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
