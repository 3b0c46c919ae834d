#pragma once
// A short generated song for beat tests: decaying low sine kicks on every beat
// and noise hats on the off-beats, as PCM in a clip (no fixture on disk).

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace pulsereel::test {

struct KickPattern {
    double bpm = 120;            ///< kicks per minute
    double kickHz = 55;          ///< kick pitch
    double kickSeconds = 0.12;   ///< kick decay time constant
    double kickLevel = 0.9;      ///< kick peak amplitude
    double hatLevel = 0.2;       ///< hat peak amplitude
    double seconds = 8;          ///< song length
    int sampleRate = 48000;      ///< Hz
};

/// Stereo; kick onsets at n * 60 / bpm seconds, hats halfway between them.
inline std::shared_ptr<AudioClip> MakeKickSong(const KickPattern& p = {}) {
    const auto frames = static_cast<std::int64_t>(p.seconds * p.sampleRate);
    const double period = 60.0 / p.bpm;
    std::vector<float> samples(static_cast<std::size_t>(frames * 2));
    std::uint32_t seed = 7;
    float previousNoise = 0;
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / p.sampleRate;
        const double sinceKick = std::fmod(t, period);
        const double sinceHat = std::fmod(t + period / 2, period);
        double value = p.kickLevel * std::exp(-sinceKick / p.kickSeconds) *
                       std::sin(2 * std::numbers::pi * p.kickHz * sinceKick);
        seed = seed * 1664525u + 1013904223u;
        const float noise = static_cast<float>(seed >> 8) / 16777216.0f * 2 - 1;
        value += p.hatLevel * std::exp(-sinceHat / 0.03) * (noise - previousNoise) / 2;  // differenced: a bright hiss
        previousNoise = noise;
        samples[static_cast<std::size_t>(2 * i)] = samples[static_cast<std::size_t>(2 * i + 1)] = static_cast<float>(value);
    }
    return std::make_shared<AudioClip>("kicks", std::move(samples), 2, p.sampleRate);
}

}  // namespace pulsereel::test
