#pragma once
// The spectrum the beat effects listen to: a real FFT (FFmpeg's libavutil transform)
// of 256 samples under a Hamming window, reduced to 128 amplitude bins from 0 Hz up to
// just below half the sample rate (bin k is centred on k * rate / 256).
//
// Scale (single-sided amplitude spectrum): bin k = c * |X[k]| / sum(window), c = 1 for
// bin 0 and 2 for the others. So a full-scale sine (amplitude 1) centred on bin k
// (1 <= k <= 127) reads 1.0 in bin k and 0.23/0.54 = 0.4259 in bins k-1 and k+1 (the
// periodic Hamming window's only side terms), about 0 elsewhere; a constant level A
// reads A in bin 0. Amplitude scales linearly with the signal.

#include <array>
#include <span>

extern "C" {
#include <libavutil/tx.h>
}

namespace pulsereel {

class SpectrumAnalyzer {
public:
    static constexpr int kWindowSize = 256;  ///< samples per analysis
    static constexpr int kBinCount = kWindowSize / 2;

    SpectrumAnalyzer();
    ~SpectrumAnalyzer();
    SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
    SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

    /// Allocation-free; `samples` oldest first.
    void Analyze(std::span<const float, kWindowSize> samples, std::span<float, kBinCount> bins);

private:
    AVTXContext* transform_ = nullptr;
    av_tx_fn run_ = nullptr;
    std::array<float, kWindowSize> window_{};
    alignas(64) std::array<float, kWindowSize> windowed_{};
    alignas(64) std::array<AVComplexFloat, kWindowSize / 2 + 1> spectrum_{};
};

}  // namespace pulsereel
