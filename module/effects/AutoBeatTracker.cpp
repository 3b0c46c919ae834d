#include "module/effects/AutoBeatTracker.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/SpectrumAnalyzer.h"

namespace pulsereel {
namespace {

constexpr int kHop = SpectrumAnalyzer::kWindowSize;
// Tempi looked for; outside them an autocorrelation peak is a bar or a roll.
constexpr double kSlowestTrackedBpm = 40;
constexpr double kFastestTrackedBpm = 240;
// Where the tempo prior peaks: most songs are near it.
constexpr double kPriorBpm = 120;
// Bins of the low band (below about 375 Hz at 48 kHz): kicks and bass notes.
constexpr std::size_t kLowBins = 2;
// The low band counts half as much again as the whole spectrum: hats and snares
// between the kicks must not take the beat from them.
constexpr double kLowBandWeight = 1.5;
// Halves between the beats this strong, on average, against the beats are beats too
// (hats on the off-beat of a slow song are weaker than that; a fast song's beats are not).
constexpr double kHalfBeatShare = 0.55;
// No doubling past this tempo: faster halves are the eighths of a beat (hats on the off-beat).
constexpr double kFastestDoubledBpm = 180;
// Beats at either end of the song weaker than this share of the median beat are not beats.
constexpr float kEdgeBeatShare = 0.25f;
// How hard a step between beats is held to the period: per squared natural-log ratio,
// in standard deviations of the strength. Hard enough that a beat does not leave the
// song's grid for a stray onset a few windows off it (a step 2 % long costs 0.6), soft
// enough to follow a tempo that drifts by a few per cent over a song.
constexpr double kTightness = 1600;
// How much the half beat counts in its tempo's score, beside the beat itself: enough to
// tell a fast beat from one and a half of it, little enough that a quick figure of its
// own rate (an ostinato) does not carry a wrong tempo whose half it happens to fall on.
constexpr double kDivisionWeight = 0.2;

/// Standard deviation of `values` (0 for none).
double Spread(std::span<const float> values) {
    double sum = 0, square = 0;
    for (float v : values) {
        sum += v;
        square += static_cast<double>(v) * v;
    }
    const auto count = static_cast<double>(std::max<std::size_t>(values.size(), 1));
    return std::sqrt(std::max(0.0, square / count - (sum / count) * (sum / count)));
}

/// The onset strength of each window (see the header).
std::vector<float> OnsetStrength(std::span<const float> mono, int sampleRate) {
    constexpr float kCompression = 1000;  // log(1 + 1000 a): quiet bins count, loud ones do not swamp them
    const std::size_t windows = mono.size() / kHop;
    SpectrumAnalyzer analyzer;
    std::array<float, SpectrumAnalyzer::kBinCount> bins{};
    // One window is too short for a steady spectrum: each bin's power is averaged over the
    // last kSpan windows (about 21 ms) before it is compared with the average before.
    constexpr std::size_t kSpan = 4;
    std::array<std::array<float, SpectrumAnalyzer::kBinCount>, kSpan> recent{};
    std::array<float, SpectrumAnalyzer::kBinCount> sum{}, previous{};
    // The low band's envelope: its strongest window over the last kPeakSpan (a period of
    // 31 Hz), which a bass note's phase does not swing.
    constexpr std::size_t kPeakSpan = 6;
    std::array<float, kPeakSpan> lowPeaks{};
    float previousEnvelope = 0;
    std::vector<float> whole(windows, 0.0f), low(windows, 0.0f);
    for (std::size_t w = 0; w < windows; ++w) {
        analyzer.Analyze(mono.subspan(w * kHop).first<kHop>(), bins);
        std::array<float, SpectrumAnalyzer::kBinCount>& oldest = recent[w % kSpan];
        float rise = 0, lowPower = 0;
        for (std::size_t k = 0; k < bins.size(); ++k) {
            const float power = bins[k] * bins[k];
            sum[k] = std::max(0.0f, sum[k] + power - oldest[k]);
            oldest[k] = power;
            const float amplitude = std::sqrt(sum[k] / kSpan);
            const float level = std::log1p(kCompression * amplitude);
            rise += std::max(0.0f, level - previous[k]);
            previous[k] = level;
            if (k < kLowBins) lowPower += power;
        }
        // The low band's rise in amplitude, not in log: a kick over a held bass note rises
        // little in log, hats from silence a lot.
        lowPeaks[w % kPeakSpan] = std::sqrt(lowPower);
        const float envelope = *std::max_element(lowPeaks.begin(), lowPeaks.end());
        if (w >= kSpan) {
            whole[w] = rise;
            low[w] = std::max(0.0f, envelope - previousEnvelope);
        }
        previousEnvelope = envelope;
    }
    const double wholeSpread = Spread(whole), lowSpread = Spread(low);
    std::vector<float> strength(windows, 0.0f);
    for (std::size_t w = 0; w < windows; ++w) {
        if (wholeSpread > 0) strength[w] += static_cast<float>(whole[w] / wholeSpread);
        if (lowSpread > 0) strength[w] += static_cast<float>(kLowBandWeight * low[w] / lowSpread);
    }
    // Less the mean of the surrounding second, never below 0.
    const auto half = static_cast<std::size_t>(sampleRate / kHop / 2);
    std::vector<double> running(windows + 1, 0.0);
    for (std::size_t w = 0; w < windows; ++w) running[w + 1] = running[w] + strength[w];
    std::vector<float> onset(windows, 0.0f);
    for (std::size_t w = 0; w < windows; ++w) {
        const std::size_t from = w > half ? w - half : 0, to = std::min(windows, w + half + 1);
        const double mean = (running[to] - running[from]) / static_cast<double>(to - from);
        onset[w] = static_cast<float>(std::max(0.0, strength[w] - mean));
    }
    return onset;
}

/// Windows between beats in `onset`, `windowsPerSecond` of them a second (see the
/// header); 0 when it has no periodicity at all.
double TempoPeriod(const std::vector<float>& onset, double windowsPerSecond) {
    const auto shortest = static_cast<std::size_t>(std::floor(windowsPerSecond * 60 / kFastestTrackedBpm));
    const auto longest = static_cast<std::size_t>(std::ceil(windowsPerSecond * 60 / kSlowestTrackedBpm));
    constexpr std::size_t kMultiples = 4;
    const std::size_t lags = std::min(onset.size(), kMultiples * (longest + 1) + kMultiples);
    double mean = 0;
    for (float v : onset) mean += v;
    mean /= static_cast<double>(std::max<std::size_t>(onset.size(), 1));
    std::vector<double> correlation(lags, 0.0);
    for (std::size_t lag = 1; lag < lags; ++lag) {
        double sum = 0;
        for (std::size_t n = lag; n < onset.size(); ++n) sum += (onset[n] - mean) * (onset[n - lag] - mean);
        correlation[lag] = sum / static_cast<double>(onset.size() - lag);
    }
    const double priorLag = windowsPerSecond * 60 / kPriorBpm;
    std::vector<double> score(longest + 2, 0.0);
    std::size_t best = 0;
    for (std::size_t lag = std::max<std::size_t>(shortest, 1); lag <= longest; ++lag) {
        // Each multiple m reads the best of the 2m - 1 lags around m times the lag.
        double comb = 0;
        for (std::size_t m = 1; m <= kMultiples; ++m) {
            double strongest = -1e300;
            for (std::size_t at = m * lag - (m - 1); at <= m * lag + (m - 1); ++at)
                if (at < lags) strongest = std::max(strongest, correlation[at]);
            if (strongest > -1e300) comb += strongest / static_cast<double>(m);
        }
        // A beat is usually divided in two: the half beat counts too, which tells the beat
        // from one and a half or two beats that skip it.
        const std::size_t half = (lag + 1) / 2;
        if (half >= 1 && half + 1 < lags)
            comb += kDivisionWeight * std::max({0.0, correlation[half - 1], correlation[half], correlation[half + 1]});
        const double x = static_cast<double>(lag) / priorLag;
        score[lag] = std::max(0.0, comb) * x * std::exp(-0.5 * x * x) * std::exp(0.5);  // Rayleigh, 1 at the prior
        if (score[lag] > (best ? score[best] : 0.0)) best = lag;
    }
    if (best == 0) return 0;
    // The lag between windows, by a parabola through the autocorrelation around it.
    if (best + 1 >= lags) return static_cast<double>(best);
    const double before = correlation[best - 1], at = correlation[best], after = correlation[best + 1];
    const double curve = before - 2 * at + after;
    return static_cast<double>(best) + (curve < 0 ? std::clamp(0.5 * (before - after) / curve, -0.5, 0.5) : 0.0);
}

/// The beats, window indices: the best path of steps near `period` (see the header).
std::vector<std::size_t> BeatPath(const std::vector<float>& onset, double period) {
    const double spread = Spread(onset);
    if (!(spread > 0) || onset.empty()) return {};
    const auto shortest = static_cast<std::size_t>(std::max(1.0, std::round(period / 2)));
    const auto longest = static_cast<std::size_t>(std::round(2 * period));
    std::vector<double> stepCost(longest + 1, 0.0);
    for (std::size_t back = shortest; back <= longest; ++back) {
        const double stray = std::log(static_cast<double>(back) / period);
        stepCost[back] = kTightness * stray * stray;
    }
    std::vector<double> score(onset.size(), 0.0);
    std::vector<std::ptrdiff_t> previous(onset.size(), -1);
    for (std::size_t n = 0; n < onset.size(); ++n) {
        double best = 0;
        for (std::size_t back = shortest; back <= longest && back <= n; ++back) {
            const double candidate = score[n - back] - stepCost[back];
            if (candidate > best) {
                best = candidate;
                previous[n] = static_cast<std::ptrdiff_t>(n - back);
            }
        }
        score[n] = onset[n] / spread + best;
    }
    // The path ends on the best window of the last period.
    std::size_t end = onset.size() - 1;
    const auto last = static_cast<std::size_t>(period);
    for (std::size_t n = onset.size() > last ? onset.size() - last : 0; n < onset.size(); ++n)
        if (score[n] > score[end]) end = n;
    std::vector<std::size_t> path;
    for (auto n = static_cast<std::ptrdiff_t>(end); n >= 0; n = previous[static_cast<std::size_t>(n)])
        path.push_back(static_cast<std::size_t>(n));
    std::reverse(path.begin(), path.end());
    // The path runs on through the song's edges where a period's step costs nothing:
    // beats there much weaker than the path's own are dropped.
    std::vector<float> strengths;
    for (std::size_t n : path) strengths.push_back(onset[n]);
    std::nth_element(strengths.begin(), strengths.begin() + static_cast<std::ptrdiff_t>(strengths.size() / 2), strengths.end());
    const float weak = kEdgeBeatShare * strengths[strengths.size() / 2];
    while (!path.empty() && onset[path.back()] < weak) path.pop_back();
    const auto first = std::find_if(path.begin(), path.end(), [&](std::size_t n) { return onset[n] >= weak; });
    path.erase(path.begin(), first);
    return path;
}

/// Whether the onsets halfway between the beats of `path` are nearly as strong as those
/// on them: then the halves are beats too, and the tempo found was half the song's.
bool HalvesAreBeats(const std::vector<float>& onset, const std::vector<std::size_t>& path) {
    constexpr std::size_t kReach = 3;  // windows either side: the half of a drifting beat is not exact
    const auto peak = [&onset](std::size_t at) {
        float strongest = 0;
        for (std::size_t n = at > kReach ? at - kReach : 0; n <= at + kReach && n < onset.size(); ++n)
            strongest = std::max(strongest, onset[n]);
        return static_cast<double>(strongest);
    };
    double on = 0, between = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        on += peak(path[i]);
        between += peak((path[i - 1] + path[i]) / 2);
    }
    return path.size() > 2 && between >= kHalfBeatShare * on;
}

}  // namespace

TrackedBeats TrackSongBeats(std::span<const float> mono, int sampleRate) {
    TrackedBeats tracked;
    if (sampleRate <= 0) return tracked;
    const std::vector<float> onset = OnsetStrength(mono, sampleRate);
    const double windowsPerSecond = static_cast<double>(sampleRate) / kHop;
    const double period = TempoPeriod(onset, windowsPerSecond);
    if (!(period >= 1)) return tracked;
    double beatPeriod = period;
    std::vector<std::size_t> path = BeatPath(onset, period);
    if (HalvesAreBeats(onset, path) && period / 2 >= windowsPerSecond * 60 / kFastestDoubledBpm) {
        beatPeriod = period / 2;
        path = BeatPath(onset, beatPeriod);
    }
    if (path.empty()) return tracked;
    const double spread = Spread(onset);
    tracked.beatsPerMinute = windowsPerSecond * 60 / beatPeriod;
    for (std::size_t w : path) {
        // A window's rise is heard from its start.
        tracked.beats.push_back(static_cast<double>(w) / windowsPerSecond);
        tracked.strengths.push_back(static_cast<float>(onset[w] / spread));
    }
    return tracked;
}

}  // namespace pulsereel
