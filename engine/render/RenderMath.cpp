/*
 * Builds and inverts the 2D transforms, doing the sensitive steps in double before narrowing to
 * float.
 */
#include "engine/render/RenderMath.h"

namespace pulsereel {

Affine2D Affine2D::Rotate(float degrees) {
    const double rad = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const auto cs = static_cast<float>(std::cos(rad));
    const auto sn = static_cast<float>(std::sin(rad));
    return {cs, -sn, 0, sn, cs, 0};
}

// The rightmost factor acts first: with position (10, 0), 90 degrees and scale 2, point (1, 0)
// goes to (2, 0), (0, 2), then (10, 2).
Affine2D Affine2D::TRS(Vector2 position, float degrees, Vector2 scale) {
    return Translate(position.x, position.y) * Rotate(degrees) * Scale(scale.x, scale.y);
}

Affine2D Affine2D::Inverse() const {
    // In double: huge or tiny scales overflow a float determinant.
    const double det = static_cast<double>(a) * e - static_cast<double>(b) * d;
    if (det == 0.0 || !std::isfinite(det)) return {0, 0, 0, 0, 0, 0};
    const double ia = e / det, ib = -b / det, id = -d / det, ie = a / det;
    // The offset is undone after the linear part: scale 2 with c = 10 inverts to 0.5 and -5.
    return {static_cast<float>(ia), static_cast<float>(ib), static_cast<float>(-(ia * c + ib * f)),
            static_cast<float>(id), static_cast<float>(ie), static_cast<float>(-(id * c + ie * f))};
}

}  // namespace pulsereel
