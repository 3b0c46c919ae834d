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

    /// Gradient noise at p, about -1..1, smooth and zero on the lattice.
    float Sample(Vector3 p) const;
    /// Three decorrelated samples: a push of about -1..1 on each axis. Each octave
    /// doubles the frequency and halves the weight; the sum is normalised.
    Vector3 Push(Vector3 p, int octaves) const;

private:
    std::array<std::uint8_t, 512> permutation_{};
};

}  // namespace pulsereel
