/*
 * Feeds the analyzer signals whose spectrum is known in advance (sines on whole bins, a constant
 * level, silence) and compares the resulting bins. A sine with a whole number of cycles per window
 * should read its own amplitude in the bin of that number. The expected leakage into the bins
 * beside it follows from the Hamming window.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "engine/audio/SpectrumAnalyzer.h"

namespace pulsereel {
namespace {

using Window = std::array<float, SpectrumAnalyzer::kWindowSize>;
using Bins = std::array<float, SpectrumAnalyzer::kBinCount>;

// 0.23 / 0.54: the periodic Hamming window's side term relative to its centre term.
constexpr float kHammingNeighbour = 0.23f / 0.54f;

Window Sine(double cyclesPerWindow, float amplitude) {
    Window w{};
    for (int n = 0; n < SpectrumAnalyzer::kWindowSize; ++n) {
        // The fixed phase of 0.3 starts the sine away from a zero crossing.
        w[n] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * cyclesPerWindow * n /
                                                       SpectrumAnalyzer::kWindowSize + 0.3));
    }
    return w;
}

TEST(SpectrumAnalyzer, SineCentredOnABinPeaksThereWithHammingNeighbours) {
    SpectrumAnalyzer analyzer;
    for (int k : {1, 2, 5, 17, 64, 100, 126}) {
        Bins bins{};
        analyzer.Analyze(Sine(k, 1.0f), bins);
        EXPECT_NEAR(bins[k], 1.0f, 1e-4f) << "bin " << k;
        EXPECT_NEAR(bins[k + 1], kHammingNeighbour, 1e-4f) << "bin " << k;
        if (k > 1) {
            EXPECT_NEAR(bins[k - 1], kHammingNeighbour, 1e-4f) << "bin " << k;
        } else {
            // Bin 0 sums the leakage of both the tone and its mirror image: phase-dependent.
            EXPECT_LE(bins[0], kHammingNeighbour);
        }
        // The Hamming window's transform has just a centre and two side terms, so a whole-cycle
        // sine reaches one bin to either side and the others hold only rounding noise.
        for (int j = 0; j < SpectrumAnalyzer::kBinCount; ++j) {
            if (std::abs(j - k) > 1) {
                EXPECT_LT(bins[j], 1e-4f) << "bin " << j << " for sine on " << k;
            }
        }
    }
}

TEST(SpectrumAnalyzer, AmplitudeIsLinearAndDcLandsInBinZero) {
    SpectrumAnalyzer analyzer;
    Bins bins{};
    analyzer.Analyze(Sine(10, 0.25f), bins);
    EXPECT_NEAR(bins[10], 0.25f, 1e-5f);

    Window level{};
    level.fill(0.5f);
    analyzer.Analyze(level, bins);
    EXPECT_NEAR(bins[0], 0.5f, 1e-5f);
    // Bins above 0 are scaled to give back a sine's amplitude, half of which lies in its mirror
    // image. A constant has no such split, so its leakage reads double: 2 * 0.5 * 0.426 = 0.426.
    EXPECT_NEAR(bins[1], 2 * 0.5f * kHammingNeighbour, 1e-5f);
    EXPECT_LT(bins[2], 1e-5f);
}

TEST(SpectrumAnalyzer, SilenceGivesZeros) {
    SpectrumAnalyzer analyzer;
    Bins bins;
    // Stale values in the output show that Analyze overwrites the bins and does not add to them.
    bins.fill(7.0f);
    analyzer.Analyze(Window{}, bins);
    for (float b : bins) EXPECT_EQ(b, 0.0f);
}

}  // namespace
}  // namespace pulsereel
