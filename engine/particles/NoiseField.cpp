#include "engine/particles/NoiseField.h"

#include <cmath>
#include <numeric>

#include "engine/core/Random.h"

namespace pulsereel {
namespace {

constexpr float kPeriod = 256.0f;  // lattice cells before the field repeats

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

/// The twelve edge directions of a cube (four repeated to make sixteen), by hash.
constexpr float kGradients[16][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1},
                                     {1, 0, -1}, {-1, 0, -1}, {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1},
                                     {1, 1, 0}, {0, -1, 1}, {-1, 1, 0}, {0, -1, -1}};

/// A table lookup rather than branches: hashes are random, so branches mispredict.
inline float Grad(std::uint32_t hash, float x, float y, float z) {
    const float* g = kGradients[hash & 15u];
    return g[0] * x + g[1] * y + g[2] * z;
}

/// Into 0..kPeriod; far-away or non-finite coordinates cannot overflow a cell index.
float Wrap(float c) { return std::isfinite(c) ? c - kPeriod * std::floor(c / kPeriod) : 0.0f; }

}  // namespace

NoiseField::NoiseField(std::uint32_t seed) {
    std::array<std::uint8_t, 256> order{};
    std::iota(order.begin(), order.end(), std::uint8_t{0});
    RandomGenerator random(seed);
    for (int i = 255; i > 0; --i) std::swap(order[i], order[random.Range(0, i + 1)]);
    for (int i = 0; i < 512; ++i) permutation_[i] = order[i & 255];
}

Vector3 NoiseField::Sample(Vector3 p) const {
    // Coordinates are non-negative here, so truncation is the floor.
    const auto cx = static_cast<std::uint32_t>(p.x), cy = static_cast<std::uint32_t>(p.y), cz = static_cast<std::uint32_t>(p.z);
    const float x = p.x - static_cast<float>(cx), y = p.y - static_cast<float>(cy), z = p.z - static_cast<float>(cz);
    const std::uint32_t xi = cx & 255u, yi = cy & 255u, zi = cz & 255u;
    const float u = Fade(x), v = Fade(y), w = Fade(z);
    const auto& P = permutation_;
    const std::uint32_t a = P[xi] + yi, aa = P[a] + zi, ab = P[a + 1] + zi;
    const std::uint32_t b = P[xi + 1] + yi, ba = P[b] + zi, bb = P[b + 1] + zi;
    const std::uint32_t corners[8] = {P[aa], P[ba], P[ab], P[bb], P[aa + 1], P[ba + 1], P[ab + 1], P[bb + 1]};
    const auto lerp = [](float t, float lo, float hi) { return lo + t * (hi - lo); };
    float out[3];
    for (std::uint32_t field = 0; field < 3; ++field) {
        // Each field reads its gradients through the table once more, from its own place.
        const auto g = [&](int corner) { return P[(corners[corner] + field * 85u) & 255u]; };
        out[field] = lerp(w,
                          lerp(v, lerp(u, Grad(g(0), x, y, z), Grad(g(1), x - 1, y, z)),
                               lerp(u, Grad(g(2), x, y - 1, z), Grad(g(3), x - 1, y - 1, z))),
                          lerp(v, lerp(u, Grad(g(4), x, y, z - 1), Grad(g(5), x - 1, y, z - 1)),
                               lerp(u, Grad(g(6), x, y - 1, z - 1), Grad(g(7), x - 1, y - 1, z - 1))));
    }
    return {out[0], out[1], out[2]};
}

Vector3 NoiseField::Push(Vector3 p, int octaves) const {
    p = {Wrap(p.x), Wrap(p.y), Wrap(p.z)};
    Vector3 push;
    float weight = 1.0f, total = 0.0f, scale = 1.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        push = push + Sample(p * scale) * weight;
        total += weight;
        weight *= 0.5f;
        scale *= 2.0f;
    }
    return total > 0.0f ? push / total : push;
}

}  // namespace pulsereel
