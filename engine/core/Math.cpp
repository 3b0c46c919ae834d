/*
 * Composes rotations and affine transforms and converts between Euler angles and quaternions. In
 * both products the right operand applies first, which Euler relies on when it chains three
 * AngleAxis turns. TRS builds its columns with Rotate, which needs a unit quaternion.
 */
#include "engine/core/Math.h"

namespace pulsereel {

Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const float length = axis.Magnitude();
    // A zero axis has no direction, and dividing by its length would give NaN. Other axes may have
    // any length, since s divides it out.
    if (length == 0.0f) return Identity();
    const float half = degrees * Mathf::kDeg2Rad * 0.5f;
    const float s = std::sin(half) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 degrees) {
    // z first, then x, then y (applied right to left).
    return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) * AngleAxis(degrees.z, {0, 0, 1});
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler() for the y * x * z order.
    const float sinX = 2.0f * (w * x - y * z);
    float ax;
    float ay;
    float az;
    // Near x = 90 or -90 degrees, y and z turn about the same axis and cannot be told apart. z
    // becomes 0 and y takes the combined turn: Euler({90, 30, 10}) reads back as about (90, 20,
    // 0).
    if (std::fabs(sinX) >= 0.99999f) {
        ax = std::copysign(Mathf::kPi / 2, sinX);
        ay = 2.0f * std::atan2(y, w);
        az = 0.0f;
    } else {
        ax = std::asin(sinX);
        ay = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        az = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    }
    auto wrap = [](float radians) {
        float d = std::fmod(radians * Mathf::kRad2Deg, 360.0f);
        if (d < 0) d += 360.0f;
        // fmod keeps the sign, so -90 becomes 270 above. A tiny negative angle plus 360 can round
        // to exactly 360, which must become 0 to stay below the limit.
        return d >= 360.0f ? 0.0f : d;
    };
    return {wrap(ax), wrap(ay), wrap(az)};
}

Vector3 Quaternion::Rotate(Vector3 v) const {
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Matrix4x4 Matrix4x4::TRS(Vector3 p, Quaternion q, Vector3 s) {
    Matrix4x4 r;
    const Vector3 cx = q.Rotate({1, 0, 0}) * s.x;
    const Vector3 cy = q.Rotate({0, 1, 0}) * s.y;
    const Vector3 cz = q.Rotate({0, 0, 1}) * s.z;
    r.m[0][0] = cx.x; r.m[0][1] = cx.y; r.m[0][2] = cx.z; r.m[0][3] = 0;
    r.m[1][0] = cy.x; r.m[1][1] = cy.y; r.m[1][2] = cy.z; r.m[1][3] = 0;
    r.m[2][0] = cz.x; r.m[2][1] = cz.y; r.m[2][2] = cz.z; r.m[2][3] = 0;
    r.m[3][0] = p.x;  r.m[3][1] = p.y;  r.m[3][2] = p.z;  r.m[3][3] = 1;
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation column, so directions turn and scale but do not move.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[k][row] * b.m[c][k];
            r.m[c][row] = sum;
        }
    return r;
}

}  // namespace pulsereel
