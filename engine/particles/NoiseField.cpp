#include "engine/particles/NoiseField.h"

#include <cmath>
#include <numeric>

#include "engine/core/Random.h"

namespace pulsereel {
namespace {

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

/// The dot product of one of twelve edge directions with (x, y, z).
float Grad(std::uint8_t hash, float x, float y, float z) {
    const int h = hash & 15;
    const float u = h < 8 ? x : y;
    const float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

/// Far apart offsets so the three axes of a push do not move together.
constexpr Vector3 kAxisOffsets[3] = {{0.0f, 0.0f, 0.0f}, {31.416f, 47.853f, 12.679f}, {-19.127f, 73.291f, -58.513f}};

}  // namespace

NoiseField::NoiseField(std::uint32_t seed) {
    std::array<std::uint8_t, 256> order{};
    std::iota(order.begin(), order.end(), std::uint8_t{0});
    RandomGenerator random(seed);
    for (int i = 255; i > 0; --i) std::swap(order[i], order[random.Range(0, i + 1)]);
    for (int i = 0; i < 512; ++i) permutation_[i] = order[i & 255];
}

float NoiseField::Sample(Vector3 p) const {
    // The lattice repeats every 256 cells: wrapping first keeps far-away (or
    // non-finite) positions from overflowing the cell index.
    const auto wrap = [](float c) { return std::isfinite(c) ? c - 256.0f * std::floor(c / 256.0f) : 0.0f; };
    p = {wrap(p.x), wrap(p.y), wrap(p.z)};
    const float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    const int xi = static_cast<int>(fx) & 255, yi = static_cast<int>(fy) & 255, zi = static_cast<int>(fz) & 255;
    const float x = p.x - fx, y = p.y - fy, z = p.z - fz;
    const float u = Fade(x), v = Fade(y), w = Fade(z);
    const auto& P = permutation_;
    const int a = P[xi] + yi, aa = P[a] + zi, ab = P[a + 1] + zi;
    const int b = P[xi + 1] + yi, ba = P[b] + zi, bb = P[b + 1] + zi;
    const auto lerp = [](float t, float lo, float hi) { return lo + t * (hi - lo); };
    return lerp(w,
                lerp(v, lerp(u, Grad(P[aa], x, y, z), Grad(P[ba], x - 1, y, z)),
                     lerp(u, Grad(P[ab], x, y - 1, z), Grad(P[bb], x - 1, y - 1, z))),
                lerp(v, lerp(u, Grad(P[aa + 1], x, y, z - 1), Grad(P[ba + 1], x - 1, y, z - 1)),
                     lerp(u, Grad(P[ab + 1], x, y - 1, z - 1), Grad(P[bb + 1], x - 1, y - 1, z - 1))));
}

Vector3 NoiseField::Push(Vector3 p, int octaves) const {
    float push[3] = {0.0f, 0.0f, 0.0f};
    float weight = 1.0f, total = 0.0f, scale = 1.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        for (int axis = 0; axis < 3; ++axis) push[axis] += weight * Sample(p * scale + kAxisOffsets[axis]);
        total += weight;
        weight *= 0.5f;
        scale *= 2.0f;
    }
    const float norm = total > 0.0f ? 1.0f / total : 0.0f;
    return {push[0] * norm, push[1] * norm, push[2] * norm};
}

}  // namespace pulsereel
