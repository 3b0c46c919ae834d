#include "module/effects/AutoBeat.h"

#include <algorithm>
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

/// Frames between beats: the lag of the strongest autocorrelation of the rises,
/// weighted toward the likeliest tempo (a log-scale bell one octave wide).
int BeatPeriodFrames(const std::vector<float>& rise, double framesPerSecond) {
    const int shortest = std::max(1, static_cast<int>(std::floor(framesPerSecond * 60 / kFastestBpm)));
    const int longest = static_cast<int>(std::ceil(framesPerSecond * 60 / kSlowestBpm));
    int best = 0;
    double strongest = 0;
    for (int lag = shortest; lag <= longest && static_cast<std::size_t>(lag) < rise.size(); ++lag) {
        double sum = 0;
        for (std::size_t n = static_cast<std::size_t>(lag); n < rise.size(); ++n)
            sum += static_cast<double>(rise[n]) * rise[n - static_cast<std::size_t>(lag)];
        const double octaves = std::log2(framesPerSecond * 60 / lag / kLikeliestBpm);
        const double score = sum / static_cast<double>(rise.size() - static_cast<std::size_t>(lag)) *
                             std::exp(-0.5 * octaves * octaves);
        if (score > strongest) {
            strongest = score;
            best = lag;
        }
    }
    return best;
}

}  // namespace

AutoBeatSetting AnalyseAutoBeat(const AudioClip& song, float specturmMultipler, double framesPerSecond) {
    AutoBeatSetting setting;
    if (song.channels() <= 0 || song.frequency() <= 0 || !(framesPerSecond > 0) || !(specturmMultipler > 0))
        return setting;
    const std::vector<float> lowBand = LowBandPerFrame(song, framesPerSecond);
    std::vector<float> rise(lowBand.size(), 0.0f);
    for (std::size_t n = 1; n < lowBand.size(); ++n) rise[n] = std::max(0.0f, lowBand[n] - lowBand[n - 1]);

    const int period = BeatPeriodFrames(rise, framesPerSecond);
    std::vector<float> peaks;
    for (std::size_t n = 1; n + 1 < rise.size(); ++n)
        if (rise[n] > rise[n - 1] && rise[n] >= rise[n + 1]) peaks.push_back(rise[n]);
    if (period == 0 || peaks.empty()) return setting;
    setting.beatsPerMinute = framesPerSecond * 60 / period;

    // One crossing for each beat: the threshold lies between the beat count's strongest
    // rise and the next, so those cross it (a crossing needs a value above it).
    std::sort(peaks.begin(), peaks.end(), std::greater<>());
    const auto beatCount = std::clamp<std::size_t>(rise.size() / static_cast<std::size_t>(period), 1, peaks.size());
    const float weakestBeat = peaks[beatCount - 1];
    const float threshold = beatCount < peaks.size() ? (weakestBeat + peaks[beatCount]) / 2 : weakestBeat / 2;

    const float natural = threshold * specturmMultipler;
    setting.beatValue = std::clamp(natural, kAutoBeatLowest, kAutoBeatHighest);
    setting.reading = LowBandReading{true, setting.beatValue / natural};
    for (std::size_t n = 0; n < rise.size(); ++n)
        if (rise[n] > threshold && (n == 0 || rise[n - 1] <= threshold))
            setting.beats.push_back(static_cast<double>(n) / framesPerSecond);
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
