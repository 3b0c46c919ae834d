/*
 * Supplies kick times for a song, either read from a text list or estimated from its samples. The
 * estimate mixes to mono, low-passes twice, measures the level of overlapping windows and keeps
 * sharp rises that are loud enough and the largest nearby. Both routes return seconds in ascending
 * order. An absent list gives nullopt, which differs from a list that holds no times.
 */
#include "tools/calibration/KickOnsets.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

namespace pulsereel::calibration {
namespace {

constexpr double kLowBandHz = 150;
constexpr double kHopSeconds = 0.005;
constexpr double kWindowSeconds = 0.02;
constexpr int kRiseHops = 6;            // the rise is measured over 30 ms
// A rise of 9 dB is about eight times the power.
constexpr double kMinRiseDb = 9;
constexpr double kBelowLoudDb = 20;     // quieter low band than this is not a kick
constexpr double kMinSpacingSeconds = 0.12;  // faster than 500 kicks a minute is a roll, not a beat
/// The onset is this much before the hop whose 20 ms window shows the rise.
constexpr double kOnsetLeadSeconds = 0.015;

/// A Butterworth low-pass biquad (direct form I).
class LowPass {
public:
    // Dividing by a0 normalises the filter so that Step needs no division; a constant input passes
    // with gain 1.
    LowPass(double hz, int sampleRate) {
        const double w = 2 * std::numbers::pi * hz / sampleRate;
        const double alpha = std::sin(w) / std::numbers::sqrt2;  // sin(w) / 2Q with Q = 1/sqrt(2)
        const double a0 = 1 + alpha;
        b0_ = (1 - std::cos(w)) / 2 / a0;
        b1_ = (1 - std::cos(w)) / a0;
        b2_ = b0_;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    double Step(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // The older value has to be moved before the newer one overwrites it.
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace

// For song.mp3 the list is song.kicks in the same folder.
std::optional<std::vector<double>> ReadKickList(const std::filesystem::path& song) {
    std::filesystem::path list = song;
    list.replace_extension(".kicks");
    return ReadTimeList(list);
}

std::optional<std::vector<double>> ReadTimeList(const std::filesystem::path& list) {
    std::ifstream in(list);
    if (!in) return std::nullopt;
    std::vector<double> kicks;
    std::string line;
    while (std::getline(in, line)) {
        // Cuts a comment off; without a # find returns npos and the whole line stays.
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        double seconds = 0;
        // Takes the first number on a line; blank lines and lines that do not start with a number
        // are skipped.
        if (fields >> seconds) kicks.push_back(seconds);
    }
    // The scoring in BeatRun.cpp searches kick times by bisection, which needs them sorted.
    std::sort(kicks.begin(), kicks.end());
    return kicks;
}

std::vector<double> EstimateKickOnsets(const AudioClip& clip) {
    const int rate = clip.frequency();
    const int channels = clip.channels();
    const auto frames = static_cast<std::size_t>(clip.samples());
    // Both lengths are cut to whole samples: at 44100 Hz a hop is 220 and a window 882.
    const auto hop = static_cast<std::size_t>(kHopSeconds * rate);
    const auto window = static_cast<std::size_t>(kWindowSeconds * rate);
    // A clip shorter than one window would leave no levels for the percentile below.
    if (rate <= 0 || channels <= 0 || frames < window) return {};

    // Two filters in series give a steeper cut than one. Each carries state from sample to sample,
    // so the samples have to pass in order.
    LowPass first(kLowBandHz, rate), second(kLowBandHz, rate);
    std::vector<double> power(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        double mono = 0;
        for (int c = 0; c < channels; ++c) mono += clip.data()[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        const double low = second.Step(first.Step(mono / channels));
        power[i] = low * low;
    }
    // Level in dB of each hop's trailing window, from a running sum.
    std::vector<double> level;
    double sum = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        sum += power[i];
        if (i >= window) sum -= power[i - window];
        // Level n covers the window that starts at sample n * hop. Rounding in the running sum can
        // leave it slightly negative, hence the clamp, and the tiny addend holds silence at -120
        // dB instead of minus infinity.
        if (i + 1 >= window && (i + 1 - window) % hop == 0)
            level.push_back(10 * std::log10(std::max(sum, 0.0) / static_cast<double>(window) + 1e-12));
    }
    std::vector<double> sorted = level;
    std::sort(sorted.begin(), sorted.end());
    // The 95th percentile stands for the loud parts, so a single peak does not set the reference.
    // With 200 levels it is entry 190 of the sorted list.
    const double loud = sorted[sorted.size() * 95 / 100];

    std::vector<double> rise(level.size(), 0);
    // The first six levels keep a rise of 0, as they lack a full run of earlier levels to compare
    // with.
    for (std::size_t n = kRiseHops; n < level.size(); ++n) {
        const double before = *std::min_element(level.begin() + static_cast<std::ptrdiff_t>(n - kRiseHops),
                                                level.begin() + static_cast<std::ptrdiff_t>(n));
        // Measured from the quietest of the six preceding levels, so a rise spread over several
        // hops counts in full.
        if (level[n] >= loud - kBelowLoudDb) rise[n] = level[n] - before;
    }
    // This makes 24 hops, so a candidate is compared with up to 24 levels on either side.
    const auto spacing = static_cast<std::size_t>(kMinSpacingSeconds / kHopSeconds);
    std::vector<double> onsets;
    for (std::size_t n = 0; n < rise.size(); ++n) {
        if (rise[n] < kMinRiseDb) continue;
        const std::size_t from = n > spacing ? n - spacing : 0;
        const std::size_t to = std::min(rise.size(), n + spacing + 1);
        // The biggest rise in its neighbourhood; the earliest of equal ones.
        bool biggest = true;
        for (std::size_t m = from; m < to && biggest; ++m)
            biggest = rise[m] < rise[n] || (rise[m] == rise[n] && m >= n);
        if (!biggest) continue;
        // The end of window n in seconds: at 44100 Hz, n = 100 gives (22000 + 882) / 44100, about
        // 0.519, and the onset lands near 0.504.
        const double end = (static_cast<double>(n * hop) + static_cast<double>(window)) / rate;
        onsets.push_back(std::max(0.0, end - kOnsetLeadSeconds));
    }
    return onsets;
}

}  // namespace pulsereel::calibration
