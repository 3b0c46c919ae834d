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
//
// The low band (bin 0) of one window swings with the phase of a bass note whose period
// is longer than the window (a 55 Hz kick lasts 18 ms a cycle, the window 5.3 ms), and a
// kick shorter than a frame can fall between two once-a-frame reads. So a reader that
// looks once a frame compares every window ending kLowBandHop apart over what it has not
// seen yet and takes the one whose low band is strongest (StrongestLowBandWindow).

#include <array>
#include <cstddef>
#include <span>

extern "C" {
#include <libavutil/tx.h>
}

namespace pulsereel {

class SpectrumAnalyzer {
public:
    static constexpr int kWindowSize = 256;  ///< samples per analysis
    static constexpr int kBinCount = kWindowSize / 2;
    /// Samples between two windows compared for the strongest low band: a quarter
    /// period of bin 0's upper edge (187 Hz at 48 kHz), so no crest falls between them.
    static constexpr int kLowBandHop = kWindowSize / 2;

    SpectrumAnalyzer();
    ~SpectrumAnalyzer();
    SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
    SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

    /// Allocation-free; `samples` oldest first.
    void Analyze(std::span<const float, kWindowSize> samples, std::span<float, kBinCount> bins);

    /// Bin 0 alone, as Analyze gives it (the windowed mean's magnitude), without the transform.
    float LowBand(std::span<const float, kWindowSize> samples) const;
    /// Start, in `samples`, of the window with the strongest low band among those ending at
    /// its end, kLowBandHop before it, and so on, that end within its last `fresh` samples
    /// (always at least the last window). The latest wins a tie. `samples` holds at least
    /// one window.
    std::size_t StrongestLowBandWindow(std::span<const float> samples, std::size_t fresh) const;

private:
    AVTXContext* transform_ = nullptr;
    av_tx_fn run_ = nullptr;
    std::array<float, kWindowSize> window_{};
    alignas(64) std::array<float, kWindowSize> windowed_{};
    alignas(64) std::array<AVComplexFloat, kWindowSize / 2 + 1> spectrum_{};
};

}  // namespace pulsereel
