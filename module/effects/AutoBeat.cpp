#include "module/effects/AutoBeat.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/audio/SpectrumAnalyzer.h"
#include "module/effects/AutoBeatTracker.h"

namespace pulsereel {
namespace {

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

/// The onset reading is kept where its crossings agree with the beats this well (see
/// Agreement): the picture then follows the sound itself.
constexpr double kOnsetAgreementEnough = 0.9;
/// Under the beat reading each beat publishes between these times the beat value:
/// the weakest a quarter above it, those twice the median strength or more 1.75 times.
constexpr float kLowestBeatLevel = 1.25f;
constexpr float kBeatLevelRange = 0.5f;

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

/// The threshold on the rise at one frame rate whose crossings best match the beats
/// (tried at the values of the rises themselves, the strongest few hundred), and how
/// well they do.
struct OnsetThreshold {
    float threshold = 0;
    double agreement = -1;
};

OnsetThreshold BestOnsetThreshold(const AudioClip& song, const std::vector<double>& beatTimes, double framesPerSecond) {
    const std::vector<float> lowBand = LowBandPerFrame(song, framesPerSecond);
    std::vector<float> rise(lowBand.size(), 0.0f);
    for (std::size_t n = 1; n < lowBand.size(); ++n) rise[n] = std::max(0.0f, lowBand[n] - lowBand[n - 1]);
    // The frames that start at the beats.
    std::vector<std::size_t> beats;
    for (double b : beatTimes) {
        const auto frame = static_cast<std::size_t>(std::floor(b * framesPerSecond));
        if (frame < rise.size() && (beats.empty() || beats.back() != frame)) beats.push_back(frame);
    }
    std::vector<float> candidates;
    for (std::size_t n = 1; n + 1 < rise.size(); ++n)
        if (rise[n] > rise[n - 1] && rise[n] >= rise[n + 1]) candidates.push_back(rise[n]);
    std::sort(candidates.begin(), candidates.end(), std::greater<>());
    constexpr std::size_t kMostCandidates = 400;
    const std::size_t tried = std::min(candidates.size(), std::max(kMostCandidates, 2 * beats.size()));
    OnsetThreshold best;
    for (std::size_t i = 0; i < tried; ++i) {
        // Just below the candidate, so that rise crosses.
        const float candidate = i + 1 < candidates.size() ? (candidates[i] + candidates[i + 1]) / 2 : candidates[i] / 2;
        const double agreement = Agreement(rise, beats, candidate);
        if (agreement < 0) break;  // lower thresholds cross more often still
        if (agreement > best.agreement) best = {candidate, agreement};
    }
    return best;
}

}  // namespace

AutoBeatSetting AnalyseAutoBeat(const AudioClipPtr& songClip, float specturmMultipler, double previewFramesPerSecond) {
    AutoBeatSetting setting;
    if (!songClip) return setting;
    const AudioClip& song = *songClip;
    if (song.channels() <= 0 || song.frequency() <= 0 || !(previewFramesPerSecond > 0) || !(specturmMultipler > 0))
        return setting;

    // The beats on the whole mix of the song's channels: an instrument panned to one side marks them too.
    const auto channels = static_cast<std::size_t>(song.channels());
    std::vector<float> mono(static_cast<std::size_t>(song.samples()), 0.0f);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        for (std::size_t c = 0; c < channels; ++c) mono[i] += song.data()[i * channels + c];
        mono[i] /= static_cast<float>(channels);
    }
    const TrackedBeats tracked = TrackSongBeats(mono, song.frequency());
    if (tracked.beats.empty()) return setting;
    setting.beatsPerMinute = tracked.beatsPerMinute;
    setting.beats = tracked.beats;

    // The reading and the slider's value are the export's, so a video made after the
    // preview's analysis is the video made without it; the preview's sampler gets a gain
    // of its own that puts its rate's best threshold at that value.
    const OnsetThreshold exported = BestOnsetThreshold(song, tracked.beats, kAutoBeatExportFramesPerSecond);
    if (exported.agreement >= kOnsetAgreementEnough && exported.threshold > 0) {
        const float natural = exported.threshold * specturmMultipler;
        setting.beatValue = std::clamp(natural, kAutoBeatLowest, kAutoBeatHighest);
        setting.reading.onset = true;
        setting.reading.onsetGains.push_back({kAutoBeatExportFramesPerSecond, setting.beatValue / natural});
        if (previewFramesPerSecond != kAutoBeatExportFramesPerSecond) {
            const OnsetThreshold previewed = BestOnsetThreshold(song, tracked.beats, previewFramesPerSecond);
            if (previewed.threshold > 0)
                setting.reading.onsetGains.push_back(
                    {previewFramesPerSecond, setting.beatValue / (previewed.threshold * specturmMultipler)});
        }
        return setting;
    }
    // The rises do not keep to the beats: the beats themselves are published, every one
    // above the slider's start value, the stronger ones higher (a slider raised drops the
    // weakest first).
    std::vector<float> sorted = tracked.strengths;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const float median = sorted[sorted.size() / 2];
    auto published = std::make_shared<SongBeats>();
    published->song = SongFingerprint(song);
    published->times = tracked.beats;
    for (float strength : tracked.strengths) {
        const float relative = median > 0 ? std::min(strength / median, 2.0f) : 1.0f;
        published->levels.push_back(setting.beatValue * (kLowestBeatLevel + kBeatLevelRange * relative / 2));
    }
    setting.reading.beats = std::move(published);
    return setting;
}

AsyncRequest<AutoBeatSetting> StartAutoBeat(AudioClipPtr song, float specturmMultipler, double previewFramesPerSecond) {
    return AsyncRequest<AutoBeatSetting>(
        [song = std::move(song), specturmMultipler, previewFramesPerSecond](std::stop_token, std::string& error) {
            if (!song) {
                error = "no song to analyse";
                return AutoBeatSetting{};
            }
            return AnalyseAutoBeat(song, specturmMultipler, previewFramesPerSecond);
        });
}

void UseAutoBeat(const AutoBeatSetting& setting) { AudioSpectrum::reading = setting.reading; }

void UseLevelReading() { AudioSpectrum::reading = LowBandReading{}; }

}  // namespace pulsereel
