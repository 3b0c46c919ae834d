/*
 * Seeds and steps a xoshiro128** generator and shapes its 32-bit output into floats, integer
 * ranges and points in a sphere. The Random functions forward to the current engine's generator,
 * so their callers share one sequence, and an added or removed draw shifts all later results.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace pulsereel {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

// SplitMix advances seed by reference, so each pass yields new bits. Its two outputs always
// differ, so the state cannot become all zero, from which NextBits would never leave.
void RandomGenerator::Seed(std::uint64_t seed) {
    for (std::size_t i = 0; i < state_.size(); i += 2) {
        const std::uint64_t bits = SplitMix(seed);
        state_[i] = static_cast<std::uint32_t>(bits);
        state_[i + 1] = static_cast<std::uint32_t>(bits >> 32);
    }
}

std::uint32_t RandomGenerator::NextBits() {
    const std::uint32_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 11);
    return result;
}

// 24 bits fit a float exactly, so the largest result is 16777215/16777216, below 1.
float RandomGenerator::NextFloat() { return static_cast<float>(NextBits() >> 8) * (1.0f / 16777216.0f); }

int RandomGenerator::Range(int min, int maxExclusive) {
    // An empty or reversed range returns min without using up a draw.
    if (maxExclusive <= min) return min;
    // Widened before subtracting because the full int range overflows 32 bits. For Range(0, 10),
    // bits of 0x80000000 give (2^31 * 10) >> 32 = 5.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply-shift maps 32 random bits onto the span without modulo bias worth noting.
    return static_cast<int>(min + static_cast<std::int64_t>((NextBits() * span) >> 32));
}

float RandomGenerator::Range(float min, float max) {
    const float u = static_cast<float>(NextBits() >> 8) * (1.0f / 16777215.0f);  // [0, 1]
    return min + (max - min) * u;
}

Vector3 RandomGenerator::InsideUnitSphere() {
    // Redraws points from the enclosing cube until one lies in the sphere, which keeps the density
    // even but uses three draws per try.
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

void Random::InitState(std::uint64_t seed) { Engine::Current().random().Seed(seed); }
int Random::Range(int min, int maxExclusive) { return Engine::Current().random().Range(min, maxExclusive); }
float Random::Range(float min, float max) { return Engine::Current().random().Range(min, max); }
float Random::Value() { return Engine::Current().random().Range(0.0f, 1.0f); }
Vector3 Random::InsideUnitSphere() { return Engine::Current().random().InsideUnitSphere(); }

}  // namespace pulsereel
