#include "tools/calibration/BeatRun.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "module/effects/AudioSpectrum.h"
#include "module/effects/AudioSpecturmBase.h"

namespace pulsereel::calibration {
namespace {

// The beat detector every effect shares, recording where in the song it fired.
// It holds no ramp, so it leaves the beat phase at once; detection does not
// depend on the phase, so any effect with this threshold beats at these times.
class BeatProbe final : public AudioSpecturmBase {
public:
    Handle<AudioSource> song;
    double frameSeconds = 0;
    std::vector<double>* beats = nullptr;

    // The song has played up to the end of what this frame heard, which began a frame earlier.
    void OnBeat() override {
        AudioSpecturmBase::OnBeat();
        beats->push_back(song->time() - frameSeconds);
        m_IsBeat = false;
    }
};

/// Whether any of the sorted `times` is within `tolerance` of `t`.
bool Near(const std::vector<double>& times, double t, double tolerance = kKickTolerance) {
    const auto next = std::lower_bound(times.begin(), times.end(), t - tolerance);
    return next != times.end() && *next <= t + tolerance;
}

}  // namespace

BeatRun RunBeats(const AudioClipPtr& clip, const BeatRunSettings& settings) {
    EngineSettings engineSettings;
    engineSettings.frameRate = settings.framesPerSecond;
    Engine engine(engineSettings);
    AudioSpectrum::spectrumValue = 0;
    AudioSpectrum::reading = settings.reading;
    BeatRun run;

    auto song = GameObject::Create("song")->AddComponent<AudioSource>();
    song->clip = clip;
    auto sampler = GameObject::Create("sampler")->AddComponent<AudioSpectrum>();
    sampler->specturmMultipler = settings.specturmMultipler;
    auto probe = GameObject::Create("effect")->AddComponent<BeatProbe>();
    probe->bias = settings.bias;
    probe->song = song;
    probe->frameSeconds = 1 / settings.framesPerSecond;
    probe->beats = &run.beats;

    const auto frames = static_cast<long>(std::ceil(clip->length() * settings.framesPerSecond));
    run.lowBand.reserve(static_cast<std::size_t>(frames));
    // As on a screen, the sampler and the effect have started before the song does.
    engine.RunFrame();
    song->Play();
    for (long i = 0; i < frames; ++i) {
        engine.RunFrame();
        if (!sampler->m_AudioSpectrum.empty()) run.lowBand.push_back(sampler->m_AudioSpectrum[0]);
    }
    AudioSpectrum::spectrumValue = 0;
    AudioSpectrum::reading = {};
    return run;
}

BeatScore Score(const std::vector<double>& beats, const std::vector<double>& kicks, double seconds,
                double framesPerSecond) {
    BeatScore score;
    if (seconds <= 0) return score;
    score.beatsPerSecond = static_cast<double>(beats.size()) / seconds;
    score.kicksPerSecond = static_cast<double>(kicks.size()) / seconds;
    std::vector<double> sortedBeats = beats;
    std::sort(sortedBeats.begin(), sortedBeats.end());
    const auto hit = std::count_if(kicks.begin(), kicks.end(), [&](double k) { return Near(sortedBeats, k); });
    const auto off = std::count_if(beats.begin(), beats.end(), [&](double b) { return !Near(kicks, b); });
    const double frame = 1 / framesPerSecond;
    const auto inAFrame = std::count_if(kicks.begin(), kicks.end(), [&](double k) { return Near(sortedBeats, k, frame); });
    if (!kicks.empty()) {
        score.kicksHit = static_cast<double>(hit) / static_cast<double>(kicks.size());
        score.kicksInAFrame = static_cast<double>(inAFrame) / static_cast<double>(kicks.size());
    }
    if (!beats.empty()) score.beatsOffKick = static_cast<double>(off) / static_cast<double>(beats.size());
    return score;
}

}  // namespace pulsereel::calibration
