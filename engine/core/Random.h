#pragma once
// Seedable pseudo-random numbers (xoshiro128**), the same sequence on every
// machine for a given seed, so tests and exports are reproducible.

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace pulsereel {

class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t NextBits();
    /// Uniform in [0, 1).
    float NextFloat();
    /// Uniform integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    /// Uniform float in [min, max].
    float Range(float min, float max);
    /// Uniform point in the unit ball.
    Vector3 InsideUnitSphere();

private:
    std::array<std::uint32_t, 4> state_{};
};

/// Static view of the current engine's generator.
class Random {
public:
    static void InitState(std::uint64_t seed);
    static int Range(int min, int maxExclusive);
    static float Range(float min, float max);
    static float Value();
    static Vector3 InsideUnitSphere();
};

}  // namespace pulsereel
