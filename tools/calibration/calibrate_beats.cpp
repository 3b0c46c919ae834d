// pulsereel-calibrate-beats: plays songs through the engine's sampler and a beat
// effect offline and reports, for each frame rate, spectrum gain and threshold,
// the beats per second, the share of kicks that got a beat within 100 ms and the
// share of beats that were not near a kick, and the share of kicks with a beat
// heard within a frame of them. Kicks come from a reference list (--reference DIR:
// DIR/<song name>.txt, e.g. the beats aubio finds, see aubio-reference.sh), from the
// list beside a song (the default song has one) or from a low-band onset detector.
// With --auto every song is also run at its automatic setting (module/effects/AutoBeat.h)
// at the first gain, shown as bias "auto"; the beats that setting tracked are also
// scored against the kicks on their own, which bounds what a reading timed by them can reach,
// and profiled against them (tempo ratio, offset, drift), shown as bias "tracked"; --tracked-only
// scores those beats alone, without playing the songs. With --onsets DIR each song's
// reference is checked against the onsets in DIR/<song name>.txt: a beat tracker whose
// beats mostly fall where its own onset detector heard nothing is not a sound reference.
//
//   pulsereel-calibrate-beats [--fps 30,60] [--gains 20,40] [--biases 14] [--auto] [--tracked-only]
//                             [--seconds 45] [--estimate] [--reference DIR] [--onsets DIR]
//                             SONG[@START_SECONDS]...

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "module/effects/AutoBeat.h"
#include "tools/calibration/BeatRun.h"
#include "tools/calibration/KickOnsets.h"

namespace {

using namespace pulsereel;
using namespace pulsereel::calibration;

struct Options {
    std::vector<double> fps{30, 60};
    std::vector<double> gains{20, 30, 40, 50, 60, 80};
    std::vector<double> biases{14};
    double seconds = 45;
    bool estimate = false;
    bool automatic = false;
    bool trackedOnly = false;
    std::filesystem::path reference;
    std::filesystem::path onsets;
    std::vector<std::string> songs;
};

std::vector<double> ParseList(const std::string& text) {
    std::vector<double> values;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        values.push_back(std::atof(text.substr(at, comma - at).c_str()));
        at = comma + 1;
    }
    return values;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--fps" && hasValue) options.fps = ParseList(argv[++i]);
        else if (arg == "--gains" && hasValue) options.gains = ParseList(argv[++i]);
        else if (arg == "--biases" && hasValue) options.biases = ParseList(argv[++i]);
        else if (arg == "--seconds" && hasValue) options.seconds = std::atof(argv[++i]);
        else if (arg == "--estimate") options.estimate = true;
        else if (arg == "--auto") options.automatic = true;
        else if (arg == "--tracked-only") options.automatic = options.trackedOnly = true;
        else if (arg == "--reference" && hasValue) options.reference = argv[++i];
        else if (arg == "--onsets" && hasValue) options.onsets = argv[++i];
        else if (arg.starts_with("--")) return false;
        else options.songs.push_back(arg);
    }
    const auto positive = [](double v) { return v > 0; };
    return !options.songs.empty() && options.seconds > 0 && std::all_of(options.fps.begin(), options.fps.end(), positive);
}

/// `seconds` of `clip` from `start` (clamped to the clip) as a clip of its own.
AudioClipPtr Excerpt(const AudioClip& clip, double start, double seconds) {
    const auto channels = static_cast<std::size_t>(clip.channels());
    const auto total = static_cast<double>(clip.samples());
    const auto first = static_cast<std::size_t>(std::clamp(start * clip.frequency(), 0.0, total));
    const auto end = static_cast<std::size_t>(std::clamp((start + seconds) * clip.frequency(), 0.0, total));
    std::vector<float> samples(clip.data().begin() + static_cast<std::ptrdiff_t>(first * channels),
                               clip.data().begin() + static_cast<std::ptrdiff_t>(std::max(first, end) * channels));
    return std::make_shared<AudioClip>(clip.name(), std::move(samples), clip.channels(), clip.frequency());
}

/// The bias keys of the automatic setting's rows (each song has its own threshold there)
/// and of its tracked beats scored on their own.
constexpr double kAutoBias = -1;
constexpr double kTrackedBias = -2;

std::string BiasName(double bias) {
    if (bias == kAutoBias) return "auto";
    if (bias == kTrackedBias) return "tracked";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", bias);
    return text;
}

float Percentile(std::vector<float> values, int percent) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() * static_cast<std::size_t>(percent) / 100];
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Where tracked beats go wrong against a reference: its tempo (from the median interval)
/// and how steadily it keeps to it (a tracker that wanders between tempi is a poor
/// reference), the median signed distance from each reference beat to the nearest tracked one (within
/// half a reference interval), and how that distance changes from the first half of the
/// song to the second.
struct TrackProfile {
    double referenceBpm = 0;
    double steadiness = 0;  ///< share of the reference's intervals within 5 % of the median
    double offset = 0;
    double drift = 0;
};

TrackProfile Profile(const std::vector<double>& tracked, const std::vector<double>& reference) {
    TrackProfile profile;
    if (reference.size() < 2 || tracked.empty()) return profile;
    std::vector<double> intervals;
    for (std::size_t i = 1; i < reference.size(); ++i) intervals.push_back(reference[i] - reference[i - 1]);
    const double interval = Median(intervals);
    profile.referenceBpm = 60 / interval;
    profile.steadiness = static_cast<double>(std::count_if(intervals.begin(), intervals.end(), [&](double i) {
                             return std::abs(i - interval) <= 0.05 * interval;
                         })) /
                         static_cast<double>(intervals.size());
    std::vector<double> offsets, early, late;
    const double middle = (reference.front() + reference.back()) / 2;
    for (double r : reference) {
        const auto next = std::lower_bound(tracked.begin(), tracked.end(), r);
        double nearest = next == tracked.end() ? tracked.back() : *next;
        if (next != tracked.begin() && (next == tracked.end() || r - *(next - 1) < *next - r)) nearest = *(next - 1);
        const double offset = nearest - r;
        if (std::abs(offset) > interval / 2) continue;
        offsets.push_back(offset);
        (r < middle ? early : late).push_back(offset);
    }
    profile.offset = Median(offsets);
    profile.drift = Median(late) - Median(early);
    return profile;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--fps 30,60] [--gains 20,40] [--biases 14] [--auto] [--tracked-only] [--seconds 45] [--estimate] "
                     "[--reference DIR] [--onsets DIR] SONG[@START_SECONDS]...\n",
                     argv[0]);
        return 2;
    }
    // (fps, gain, bias) -> scores of every song
    std::map<std::tuple<double, double, double>, std::vector<BeatScore>> all;
    std::printf("%-28s %5s %6s %5s %8s %8s %7s %7s %7s\n", "song", "fps", "gain", "bias", "beats/s", "kicks/s", "kicks%",
                "frame%", "off%");
    for (const std::string& argument : options.songs) {
        const std::size_t at = argument.rfind('@');
        const std::string path = at == std::string::npos ? argument : argument.substr(0, at);
        const double start = at == std::string::npos ? 0 : std::max(0.0, std::atof(argument.substr(at + 1).c_str()));
        const AudioDecodeResult decoded = DecodeAudioFile(path, AudioFormat{});
        if (!decoded.clip) {
            std::fprintf(stderr, "%s: skipped: %s\n", path.c_str(), decoded.error.c_str());
            continue;
        }
        const AudioClipPtr clip = Excerpt(*decoded.clip, start, options.seconds);
        std::vector<double> kicks;
        std::optional<std::vector<double>> list;
        if (!options.reference.empty()) {
            list = ReadTimeList(options.reference / (std::filesystem::path(path).stem().string() + ".txt"));
            if (!list) {
                std::fprintf(stderr, "%s: skipped: no reference list in %s\n", path.c_str(), options.reference.c_str());
                continue;
            }
        } else if (!options.estimate) {
            list = ReadKickList(path);
        }
        if (list) {
            for (double k : *list)
                if (k >= start && k < start + clip->length()) kicks.push_back(k - start);
        } else {
            kicks = EstimateKickOnsets(*clip);
        }
        std::string name = std::filesystem::path(path).stem().string().substr(0, 24);
        std::printf("# %s: %.1f s from %.0f s, %zu kicks (%s)\n", name.c_str(), clip->length(), start, kicks.size(),
                    list ? "listed" : "estimated");
        std::optional<std::vector<double>> onsets;
        if (!options.onsets.empty())
            onsets = ReadTimeList(options.onsets / (std::filesystem::path(path).stem().string() + ".txt"));
        // The share of `times` (seconds from the excerpt's start) within 50 ms of an onset.
        const auto onOnsets = [&](const std::vector<double>& times) {
            constexpr double kOnsetNear = 0.05;
            const auto heard = std::count_if(times.begin(), times.end(), [&](double t) {
                const auto next = std::lower_bound(onsets->begin(), onsets->end(), t + start - kOnsetNear);
                return next != onsets->end() && *next <= t + start + kOnsetNear;
            });
            return times.empty() ? 0.0 : 100.0 * static_cast<double>(heard) / static_cast<double>(times.size());
        };
        if (onsets)
            std::printf("# %s: %.0f%% of the reference within 50 ms of an onset\n", name.c_str(), onOnsets(kicks));
        const auto report = [&](double fps, double gain, double bias, const BeatRunSettings& settings) {
            if (options.trackedOnly) return;
            const BeatRun run = RunBeats(clip, settings);
            const BeatScore score = Score(run.beats, kicks, clip->length(), fps);
            all[{fps, gain, bias}].push_back(score);
            std::printf("%-28s %5.0f %6.1f %5s %8.2f %8.2f %7.1f %7.1f %7.1f   bin0 p50 %.3f p90 %.3f p99 %.3f\n",
                        name.c_str(), fps, gain, BiasName(bias).c_str(), score.beatsPerSecond, score.kicksPerSecond,
                        100 * score.kicksHit, 100 * score.kicksInAFrame, 100 * score.beatsOffKick,
                        Percentile(run.lowBand, 50), Percentile(run.lowBand, 90), Percentile(run.lowBand, 99));
        };
        for (double fps : options.fps) {
            for (double gain : options.gains)
                for (double bias : options.biases)
                    report(fps, gain, bias, {fps, static_cast<float>(gain), static_cast<float>(bias), {}});
            if (options.automatic) {
                const auto gain = static_cast<float>(options.gains.front());
                const AutoBeatSetting setting = AnalyseAutoBeat(clip, gain, fps);
                std::printf("# %s at %.0f fps: auto beat value %.2f, onset gain %.3f, %.1f BPM\n", name.c_str(), fps,
                            setting.beatValue, setting.reading.OnsetGainAt(fps), setting.beatsPerMinute);
                report(fps, gain, kAutoBias, {fps, gain, setting.beatValue, setting.reading});
                const BeatScore tracked = Score(setting.beats, kicks, clip->length(), fps);
                all[{fps, gain, kTrackedBias}].push_back(tracked);
                std::printf("# %s at %.0f fps: tracked beats %.2f/s, kicks met %.1f%%, in a frame %.1f%%, off %.1f%%",
                            name.c_str(), fps, tracked.beatsPerSecond, 100 * tracked.kicksHit,
                            100 * tracked.kicksInAFrame, 100 * tracked.beatsOffKick);
                if (onsets) std::printf(", %.0f%% within 50 ms of an onset", onOnsets(setting.beats));
                std::printf("\n");
                const TrackProfile profile = Profile(setting.beats, kicks);
                std::printf("# %s at %.0f fps: reference %.1f BPM (%.0f%% of its intervals within 5%% of it), "
                            "tempo ratio %.3f, offset %+.1f ms, drift %+.1f ms\n",
                            name.c_str(), fps, profile.referenceBpm, 100 * profile.steadiness,
                            setting.beatsPerMinute / profile.referenceBpm, 1000 * profile.offset, 1000 * profile.drift);
            }
        }
    }
    // F: the harmonic mean of the share of kicks hit and the share of beats on a kick.
    std::printf("\n%5s %6s %5s %10s %11s %10s %10s %10s %7s\n", "fps", "gain", "bias", "mean kick%", "mean frame%",
                "min kick%", "mean off%", "max off%", "mean F");
    for (const auto& [key, scores] : all) {
        double hit = 0, inAFrame = 0, off = 0, minHit = 1, maxOff = 0, f = 0;
        for (const BeatScore& s : scores) {
            const double onKick = 1 - s.beatsOffKick;
            if (s.kicksHit + onKick > 0 && s.beatsPerSecond > 0) f += 2 * s.kicksHit * onKick / (s.kicksHit + onKick);
            hit += s.kicksHit;
            inAFrame += s.kicksInAFrame;
            off += s.beatsOffKick;
            minHit = std::min(minHit, s.kicksHit);
            maxOff = std::max(maxOff, s.beatsOffKick);
        }
        const auto n = static_cast<double>(scores.size());
        std::printf("%5.0f %6.1f %5s %10.1f %11.1f %10.1f %10.1f %10.1f %7.2f\n", std::get<0>(key), std::get<1>(key),
                    BiasName(std::get<2>(key)).c_str(), 100 * hit / n, 100 * inAFrame / n, 100 * minHit, 100 * off / n,
                    100 * maxOff, f / n);
    }
    return 0;
}
