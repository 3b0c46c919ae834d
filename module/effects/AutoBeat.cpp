#include "module/effects/AutoBeat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/audio/SpectrumAnalyzer.h"

namespace pulsereel {
namespace {

// Tempi the analysis looks for; outside them an autocorrelation peak is a bar or a roll.
constexpr double kSlowestBpm = 60;
constexpr double kFastestBpm = 200;
// The tempo most songs are near: of two candidate tempi, the nearer one wins ties.
constexpr double kLikeliestBpm = 120;

/// Bin 0 of the strongest window of each frame, as the sampler publishes it offline.
std::vector<float> LowBandPerFrame(const AudioClip& song, double framesPerSecond) {
    const int channels = song.channels();
    const std::vector<float>& data = song.data();
    const auto frames = static_cast<std::int64_t>(std::ceil(song.length() * framesPerSecond));
    constexpr auto kWindow = static_cast<std::int64_t>(SpectrumAnalyzer::kWindowSize);
    const SpectrumAnalyzer analyzer;
    std::vector<float> lowBand;
    lowBand.reserve(static_cast<std::size_t>(std::max<std::int64_t>(frames, 0)));
    std::vector<float> span;
    for (std::int64_t n = 0; n < frames; ++n) {
        const auto from = static_cast<std::int64_t>(std::llround(n * song.frequency() / framesPerSecond));
        const auto to = static_cast<std::int64_t>(std::llround((n + 1) * song.frequency() / framesPerSecond));
        span.assign(static_cast<std::size_t>(to - from + kWindow), 0.0f);
        for (std::int64_t i = std::max<std::int64_t>(0, from - kWindow); i < std::min(to, song.samples()); ++i)
            span[static_cast<std::size_t>(i - (from - kWindow))] = data[static_cast<std::size_t>(i * channels)];
        const std::size_t start = analyzer.StrongestLowBandWindow(span, static_cast<std::size_t>(to - from));
        lowBand.push_back(analyzer.LowBand(std::span<const float>(span).subspan(start).first<SpectrumAnalyzer::kWindowSize>()));
    }
    return lowBand;
}

/// Standard deviation of `values` (0 for none).
float Deviation(const std::vector<float>& values) {
    double sum = 0, square = 0;
    for (float v : values) {
        sum += v;
        square += static_cast<double>(v) * v;
    }
    const auto count = static_cast<double>(std::max<std::size_t>(values.size(), 1));
    return static_cast<float>(std::sqrt(std::max(0.0, square / count - (sum / count) * (sum / count))));
}

/// How much the whole spectrum rose in each window of kWindowSize samples, laid end to
/// end (the spectral flux: the sum over the bins of each bin's rise in log amplitude from
/// the window before). Snares, hats and chords mark the beat too, and at a window's
/// resolution the tempo is found far finer than at a frame's.
std::vector<float> FluxPerWindow(const AudioClip& song) {
    constexpr std::size_t kWindow = SpectrumAnalyzer::kWindowSize;
    constexpr float kCompression = 1000;  // log(1 + 1000 a): quiet bins count, loud ones do not swamp them
    const auto channels = static_cast<std::size_t>(song.channels());
    const std::vector<float>& data = song.data();
    SpectrumAnalyzer analyzer;
    std::array<float, kWindow> window{};
    std::array<float, SpectrumAnalyzer::kBinCount> bins{}, previous{};
    std::vector<float> flux;
    for (std::size_t start = 0; start + kWindow <= static_cast<std::size_t>(song.samples()); start += kWindow) {
        for (std::size_t i = 0; i < kWindow; ++i) window[i] = data[(start + i) * channels];
        analyzer.Analyze(window, bins);
        float rise = 0;
        for (std::size_t k = 0; k < bins.size(); ++k) {
            const float level = std::log1p(kCompression * bins[k]);
            rise += std::max(0.0f, level - previous[k]);
            previous[k] = level;
        }
        flux.push_back(start > 0 ? rise : 0.0f);
    }
    return flux;
}

/// Steps between beats in `onset` (`stepsPerSecond` of them a second): the lag of its
/// strongest autocorrelation, weighted toward the likeliest tempo (a log-scale bell one
/// octave wide), refined between steps by a parabola through its neighbours; 0 for none.
double BeatPeriod(const std::vector<float>& onset, double stepsPerSecond) {
    const int shortest = std::max(1, static_cast<int>(std::floor(stepsPerSecond * 60 / kFastestBpm)));
    const int longest = static_cast<int>(std::ceil(stepsPerSecond * 60 / kSlowestBpm));
    std::vector<double> scores(static_cast<std::size_t>(longest + 2), 0.0);
    int best = 0;
    for (int lag = shortest - 1; lag <= longest + 1 && static_cast<std::size_t>(lag) < onset.size(); ++lag) {
        if (lag < 1) continue;
        double sum = 0;
        for (std::size_t n = static_cast<std::size_t>(lag); n < onset.size(); ++n)
            sum += static_cast<double>(onset[n]) * onset[n - static_cast<std::size_t>(lag)];
        const double octaves = std::log2(stepsPerSecond * 60 / lag / kLikeliestBpm);
        scores[static_cast<std::size_t>(lag)] =
            sum / static_cast<double>(onset.size() - static_cast<std::size_t>(lag)) * std::exp(-0.5 * octaves * octaves);
        if (lag >= shortest && lag <= longest && scores[static_cast<std::size_t>(lag)] > (best ? scores[static_cast<std::size_t>(best)] : 0))
            best = lag;
    }
    if (best == 0) return 0;
    const double before = scores[static_cast<std::size_t>(best - 1)], at = scores[static_cast<std::size_t>(best)],
                 after = scores[static_cast<std::size_t>(best + 1)];
    const double curve = before - 2 * at + after;
    return best + (curve < 0 ? std::clamp(0.5 * (before - after) / curve, -0.5, 0.5) : 0.0);
}

/// The song's beats, frame indices: the path through the rises that best keeps to the
/// beat period, by dynamic programming (each frame's best score is its rise, in standard
/// deviations, plus the best earlier score half to twice a period back, less a cost for
/// straying from one period).
std::vector<std::size_t> TrackBeats(const std::vector<float>& rise, double period) {
    constexpr double kStrayCost = 100;  // per squared octave: a beat's rise rarely outweighs it
    const double deviation = Deviation(rise);
    if (!(deviation > 0)) return {};
    std::vector<double> score(rise.size());
    std::vector<std::ptrdiff_t> previous(rise.size(), -1);
    const auto shortest = static_cast<std::size_t>(std::max(1.0, period / 2));
    const auto longest = static_cast<std::size_t>(2 * period);
    for (std::size_t n = 0; n < rise.size(); ++n) {
        double best = 0;
        for (std::size_t back = shortest; back <= longest && back <= n; ++back) {
            const double stray = std::log2(static_cast<double>(back) / period);
            const double candidate = score[n - back] - kStrayCost * stray * stray;
            if (candidate > best) {
                best = candidate;
                previous[n] = static_cast<std::ptrdiff_t>(n - back);
            }
        }
        score[n] = rise[n] / deviation + best;
    }
    // The path ends on the best frame of the last period.
    std::size_t end = rise.size() - 1;
    const auto last = static_cast<std::size_t>(period);
    for (std::size_t n = rise.size() > last ? rise.size() - last : 0; n < rise.size(); ++n)
        if (score[n] > score[end]) end = n;
    std::vector<std::size_t> beats;
    for (auto n = static_cast<std::ptrdiff_t>(end); n >= 0; n = previous[static_cast<std::size_t>(n)])
        beats.push_back(static_cast<std::size_t>(n));
    std::reverse(beats.begin(), beats.end());
    return beats;
}

/// A threshold that crosses more often than this per beat flickers rather than pulses.
constexpr double kMostCrossingsPerBeat = 1.25;

/// How well the frames whose rise crosses `threshold` (a rising crossing) match the
/// beats: the weighted harmonic mean of the share of beats met within a frame and the
/// share of crossings within a frame of a beat; -1 when it crosses too often.
double Agreement(const std::vector<float>& rise, const std::vector<std::size_t>& beats, float threshold) {
    std::vector<char> onBeat(rise.size() + 1, 0);
    for (std::size_t b : beats)
        for (std::size_t n = b > 0 ? b - 1 : 0; n <= b + 1 && n < rise.size(); ++n) onBeat[n] = 1;
    std::size_t crossings = 0, crossingsOnBeat = 0, beatsMet = 0;
    std::vector<char> met(rise.size() + 1, 0);
    for (std::size_t n = 1; n < rise.size(); ++n) {
        if (!(rise[n] > threshold && rise[n - 1] <= threshold)) continue;
        ++crossings;
        if (onBeat[n]) ++crossingsOnBeat;
        met[n] = 1;
    }
    for (std::size_t b : beats) {
        bool any = false;
        for (std::size_t n = b > 0 ? b - 1 : 0; n <= b + 1 && n < rise.size(); ++n) any = any || met[n];
        beatsMet += any;
    }
    if (crossings == 0 || beats.empty()) return 0;
    if (static_cast<double>(crossings) > kMostCrossingsPerBeat * static_cast<double>(beats.size())) return -1;
    const double recall = static_cast<double>(beatsMet) / static_cast<double>(beats.size());
    const double precision = static_cast<double>(crossingsOnBeat) / static_cast<double>(crossings);
    // Precision counts twice as much: a pulse off the beat is worse than a beat without one.
    constexpr double kBetaSquared = 0.25;
    const double denominator = kBetaSquared * precision + recall;
    return denominator > 0 ? (1 + kBetaSquared) * precision * recall / denominator : 0;
}

}  // namespace

AutoBeatSetting AnalyseAutoBeat(const AudioClip& song, float specturmMultipler, double framesPerSecond) {
    AutoBeatSetting setting;
    if (song.channels() <= 0 || song.frequency() <= 0 || !(framesPerSecond > 0) || !(specturmMultipler > 0))
        return setting;
    const std::vector<float> lowBand = LowBandPerFrame(song, framesPerSecond);
    std::vector<float> rise(lowBand.size(), 0.0f);
    for (std::size_t n = 1; n < lowBand.size(); ++n) rise[n] = std::max(0.0f, lowBand[n] - lowBand[n - 1]);

    // The tempo from the whole spectrum's flux, window by window.
    const std::vector<float> windowFlux = FluxPerWindow(song);
    const double windowsPerSecond = static_cast<double>(song.frequency()) / SpectrumAnalyzer::kWindowSize;
    const double period = BeatPeriod(windowFlux, windowsPerSecond) / windowsPerSecond * framesPerSecond;
    if (!(period >= 1)) return setting;
    // The beats from the flux of each frame and the low band's rise, counting alike:
    // hats and snares alone would put them between the kicks.
    std::vector<float> flux(rise.size(), 0.0f);
    for (std::size_t w = 0; w < windowFlux.size(); ++w) {
        const auto frame = static_cast<std::size_t>(static_cast<double>(w + 1) / windowsPerSecond * framesPerSecond);
        if (frame < flux.size()) flux[frame] += windowFlux[w];
    }
    const float riseScale = Deviation(rise), fluxScale = Deviation(flux);
    std::vector<float> strength(rise.size(), 0.0f);
    for (std::size_t n = 0; n < rise.size(); ++n) {
        if (riseScale > 0) strength[n] += rise[n] / riseScale;
        if (fluxScale > 0) strength[n] += flux[n] / fluxScale;
    }
    const std::vector<std::size_t> beats = TrackBeats(strength, period);
    if (beats.empty()) return setting;
    setting.beatsPerMinute = framesPerSecond * 60 / period;
    for (std::size_t b : beats) setting.beats.push_back(static_cast<double>(b) / framesPerSecond);

    // The threshold that best separates the rises on the beats from those between them,
    // tried at the values of the rises themselves (the strongest few hundred).
    std::vector<float> candidates;
    for (std::size_t n = 1; n + 1 < rise.size(); ++n)
        if (rise[n] > rise[n - 1] && rise[n] >= rise[n + 1]) candidates.push_back(rise[n]);
    std::sort(candidates.begin(), candidates.end(), std::greater<>());
    constexpr std::size_t kMostCandidates = 400;
    const std::size_t tried = std::min(candidates.size(), std::max(kMostCandidates, 2 * beats.size()));
    float threshold = 0;
    double best = -1;
    for (std::size_t i = 0; i < tried; ++i) {
        // Just below the candidate, so that rise crosses.
        const float candidate = i + 1 < candidates.size() ? (candidates[i] + candidates[i + 1]) / 2 : candidates[i] / 2;
        const double agreement = Agreement(rise, beats, candidate);
        if (agreement < 0) break;  // lower thresholds cross more often still
        if (agreement > best) {
            best = agreement;
            threshold = candidate;
        }
    }
    if (!(threshold > 0)) return setting;

    const float natural = threshold * specturmMultipler;
    setting.beatValue = std::clamp(natural, kAutoBeatLowest, kAutoBeatHighest);
    setting.reading = LowBandReading{true, setting.beatValue / natural};
    return setting;
}

AsyncRequest<AutoBeatSetting> StartAutoBeat(AudioClipPtr song, float specturmMultipler, double framesPerSecond) {
    return AsyncRequest<AutoBeatSetting>(
        [song = std::move(song), specturmMultipler, framesPerSecond](std::stop_token, std::string& error) {
            if (!song) {
                error = "no song to analyse";
                return AutoBeatSetting{};
            }
            return AnalyseAutoBeat(*song, specturmMultipler, framesPerSecond);
        });
}

void UseAutoBeat(const AutoBeatSetting& setting) { AudioSpectrum::reading = setting.reading; }

void UseLevelReading() { AudioSpectrum::reading = LowBandReading{}; }

}  // namespace pulsereel
