#pragma once
// Vectors, rotations, colours and matrices in single precision, the value types
// every layer shares. Arithmetic is plain float, one operation at a time: the
// beat effects depend on exact single-precision results.

#include <algorithm>
#include <cmath>

namespace pulsereel {

struct Vector2 {
    float x = 0, y = 0;

    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vector2 operator*(float s, Vector2 a) { return a * s; }
    friend bool operator==(Vector2 a, Vector2 b) = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }

    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator*(float s, Vector3 a) { return a * s; }
    friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    /// Component-wise product (scales).
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    friend bool operator==(Vector3 a, Vector3 b) = default;
};

/// Straight (not premultiplied) alpha, channels nominally 0..1; values above 1 are
/// allowed where a shader brightens (tint doubling, light).
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// Channel by channel.
    friend Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend bool operator==(Color x, Color y) = default;
};

/// Unit quaternion (x, y, z, w). Euler angles are in degrees, applied z, then x, then y,
/// the convention scene files and effects use for 2D spins around z.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(Vector3 degrees);
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    Vector3 EulerAngles() const;  ///< degrees, each in [0, 360)
    Vector3 Rotate(Vector3 v) const;
    Quaternion Inverse() const { return {-x, -y, -z, w}; }

    friend Quaternion operator*(Quaternion a, Quaternion b);
    friend bool operator==(Quaternion a, Quaternion b) = default;
};

/// Column-major 4x4 matrix: m[column][row].
struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
};

namespace Mathf {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

/// a + (b - a) * clamp01(s), multiply and add as separate single-precision steps.
inline float Lerp(float a, float b, float s) {
    const float scaled = (b - a) * Clamp01(s);
    return a + scaled;
}

}  // namespace Mathf

inline Vector2 Lerp(Vector2 a, Vector2 b, float s) { return {Mathf::Lerp(a.x, b.x, s), Mathf::Lerp(a.y, b.y, s)}; }
inline Vector3 Lerp(Vector3 a, Vector3 b, float s) {
    return {Mathf::Lerp(a.x, b.x, s), Mathf::Lerp(a.y, b.y, s), Mathf::Lerp(a.z, b.z, s)};
}
inline Color Lerp(Color a, Color b, float s) {
    return {Mathf::Lerp(a.r, b.r, s), Mathf::Lerp(a.g, b.g, s), Mathf::Lerp(a.b, b.b, s), Mathf::Lerp(a.a, b.a, s)};
}

/// The single-precision number nearest to 1e-10: vector and colour ramps end once
/// the squared distance to their target is below it.
inline constexpr float kVectorEqualityEpsilon = 9.9999994e-11f;

inline bool ApproximatelyEqual(Vector2 a, Vector2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < kVectorEqualityEpsilon;
}
inline bool ApproximatelyEqual(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < kVectorEqualityEpsilon; }
inline bool ApproximatelyEqual(Color a, Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < kVectorEqualityEpsilon;
}

}  // namespace pulsereel
