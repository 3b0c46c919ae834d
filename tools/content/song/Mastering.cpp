#include "tools/content/song/Mastering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <numbers>

namespace pulsereel::song {
namespace {

constexpr int kOversampling = 4;
constexpr int kTapsEachSide = 6;  // 12 taps a phase, as loudness meters' true-peak filters use

/// Windowed-sinc taps that interpolate at `fraction` between sample 0 and 1,
/// for the samples at -5 .. 6.
using Taps = std::array<double, 2 * kTapsEachSide>;

Taps InterpolationTaps(double fraction) {
    Taps taps{};
    for (int k = -kTapsEachSide + 1; k <= kTapsEachSide; ++k) {
        const double x = fraction - k;
        const double sinc = x == 0 ? 1 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
        const double hann = 0.5 + 0.5 * std::cos(std::numbers::pi * x / kTapsEachSide);
        taps[static_cast<std::size_t>(k + kTapsEachSide - 1)] = sinc * hann;
    }
    return taps;
}

/// Per interval n (between samples n and n + 1): the largest magnitude at the
/// oversampled points inside it, over both channels.
std::vector<double> IntervalPeaks(const StereoBuffer& mix) {
    std::array<Taps, kOversampling - 1> phases;
    for (int p = 1; p < kOversampling; ++p) phases[static_cast<std::size_t>(p - 1)] = InterpolationTaps(static_cast<double>(p) / kOversampling);
    const auto frames = static_cast<std::ptrdiff_t>(mix.Frames());
    std::vector<double> peaks(mix.Frames(), 0.0);
    for (const std::vector<double>* channel : {&mix.left, &mix.right}) {
        const std::vector<double>& x = *channel;
        for (std::ptrdiff_t n = 0; n < frames; ++n) {
            double peak = 0;
            for (const Taps& taps : phases) {
                double value = 0;
                for (int k = -kTapsEachSide + 1; k <= kTapsEachSide; ++k) {
                    const std::ptrdiff_t at = n + k;
                    if (at >= 0 && at < frames) value += x[static_cast<std::size_t>(at)] * taps[static_cast<std::size_t>(k + kTapsEachSide - 1)];
                }
                peak = std::max(peak, std::abs(value));
            }
            auto& slot = peaks[static_cast<std::size_t>(n)];
            slot = std::max(slot, peak);
        }
    }
    return peaks;
}

}  // namespace

double TruePeak(const StereoBuffer& mix) {
    double peak = 0;
    for (double p : IntervalPeaks(mix)) peak = std::max(peak, p);
    for (std::size_t i = 0; i < mix.Frames(); ++i) peak = std::max({peak, std::abs(mix.left[i]), std::abs(mix.right[i])});
    return peak;
}

void Master(StereoBuffer& mix, const MasterSettings& settings) {
    const double drive = std::pow(10.0, settings.driveDb / 20);
    for (std::size_t i = 0; i < mix.Frames(); ++i) {
        mix.left[i] *= drive;
        mix.right[i] *= drive;
    }
    const std::size_t frames = mix.Frames();
    if (frames == 0) return;
    // The gain each sample may have at most: its own peak and those of the
    // intervals on either side must stay under the ceiling.
    const std::vector<double> intervals = IntervalPeaks(mix);
    std::vector<double> allowed(frames);
    for (std::size_t n = 0; n < frames; ++n) {
        double peak = std::max({std::abs(mix.left[n]), std::abs(mix.right[n]), intervals[n]});
        if (n > 0) peak = std::max(peak, intervals[n - 1]);
        allowed[n] = peak > settings.ceiling ? settings.ceiling / peak : 1.0;
    }
    // Hold the smallest allowed gain of the coming `window` samples, let it
    // recover slowly, then average over the same window: each averaged sample
    // is then at most its own allowance, and the gain has no steps.
    const auto window = std::max<std::size_t>(1, static_cast<std::size_t>(settings.lookahead * mix.sampleRate));
    const double recovery = 1 - std::exp(-1.0 / (settings.release * mix.sampleRate));
    std::vector<double> held(frames);
    std::deque<std::size_t> smallest;  // indices of increasing allowances within the window
    std::size_t next = 0;
    double envelope = 1;
    for (std::size_t n = 0; n < frames; ++n) {
        for (; next < std::min(frames, n + window); ++next) {
            while (!smallest.empty() && allowed[smallest.back()] >= allowed[next]) smallest.pop_back();
            smallest.push_back(next);
        }
        while (smallest.front() < n) smallest.pop_front();
        envelope = std::min(allowed[smallest.front()], envelope + (1 - envelope) * recovery);
        held[n] = envelope;
    }
    double sum = 0;
    for (std::size_t n = 0; n < frames; ++n) {
        sum += held[n];
        if (n >= window) sum -= held[n - window];
        const double gain = sum / static_cast<double>(std::min(n + 1, window));
        mix.left[n] *= gain;
        mix.right[n] *= gain;
    }
}

}  // namespace pulsereel::song
