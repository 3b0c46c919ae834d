#include "engine/audio/SpectrumAnalyzer.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace pulsereel {

SpectrumAnalyzer::SpectrumAnalyzer() {
    const float scale = 1.0f;
    if (av_tx_init(&transform_, &run_, AV_TX_FLOAT_RDFT, 0, kWindowSize, &scale, AV_TX_UNALIGNED) < 0) {
        throw std::runtime_error("cannot set up the spectrum transform");
    }
    // Periodic Hamming window: its DFT has exactly three terms (0.54 and two -0.23),
    // which is what gives the documented bin values above.
    for (int n = 0; n < kWindowSize; ++n) {
        window_[n] = static_cast<float>(0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * n / kWindowSize));
    }
}

SpectrumAnalyzer::~SpectrumAnalyzer() {
    av_tx_uninit(&transform_);
}

void SpectrumAnalyzer::Analyze(std::span<const float, kWindowSize> samples, std::span<float, kBinCount> bins) {
    for (int n = 0; n < kWindowSize; ++n) windowed_[n] = samples[n] * window_[n];
    run_(transform_, spectrum_.data(), windowed_.data(), sizeof(float));
    // sum(window) of the periodic Hamming window is exactly 0.54 * N.
    constexpr float kWindowSum = 0.54f * kWindowSize;
    for (int k = 0; k < kBinCount; ++k) {
        const float magnitude = std::hypot(spectrum_[k].re, spectrum_[k].im);
        bins[k] = magnitude * (k == 0 ? 1.0f : 2.0f) / kWindowSum;
    }
}

float SpectrumAnalyzer::LowBand(std::span<const float, kWindowSize> samples) const {
    float sum = 0;
    for (int n = 0; n < kWindowSize; ++n) sum += samples[n] * window_[n];
    return std::fabs(sum) / (0.54f * kWindowSize);
}

std::size_t SpectrumAnalyzer::StrongestLowBandWindow(std::span<const float> samples, std::size_t fresh) const {
    const std::size_t last = samples.size() - kWindowSize;
    std::size_t best = last;
    float strongest = -1;
    // Window starts `last`, `last - hop`, ... while the window still ends among the fresh samples.
    for (std::size_t back = 0; back <= last && (back == 0 || back < fresh); back += kLowBandHop) {
        const float level = LowBand(samples.subspan(last - back).first<kWindowSize>());
        if (level > strongest) {
            strongest = level;
            best = last - back;
        }
    }
    return best;
}

}  // namespace pulsereel
