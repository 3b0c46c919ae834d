#pragma once
// A smooth coherent 3D noise field (gradient noise, summed over octaves) that
// turbulence pushes particles with: nearby points get similar pushes, so
// particles swirl together instead of jittering.

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace pulsereel {

class NoiseField {
public:
    explicit NoiseField(std::uint32_t seed = 1);

    /// A push of about -1..1 on each axis at p: three gradient-noise fields on one
    /// lattice, each with its own gradients. Each octave doubles the frequency and
    /// halves the weight; the sum is normalised. The field repeats every 256 units.
    Vector3 Push(Vector3 p, int octaves) const;

private:
    /// The three fields at p (each coordinate in 0..2^20).
    Vector3 Sample(Vector3 p) const;

    std::array<std::uint8_t, 512> permutation_{};
};

}  // namespace pulsereel
