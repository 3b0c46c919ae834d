/*
 * Turns the sound heard since the last frame into the single static number spectrumValue. Enabling
 * registers Sample with the engine, Start sizes its buffer and marks where listening begins, and
 * each later sample continues from the frame where the previous one stopped. The static `reading`
 * decides whether the level, its rise or a tracked beat is published, with beats taking precedence
 * over the rise.
 */
#include "module/effects/AudioSpectrum.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Assets.h"

namespace pulsereel {

void AudioSpectrum::SetSound(float soundLevel) {
    if (masterMixer) masterMixer->SetFloat("musicVol", soundLevel);
}

void AudioSpectrum::OnEnable() {
    // The audio's own frame step must come first: it is made before this one is added.
    AudioRuntime::Current();
    sampling_ = Engine::Current().AddSystem(FramePhase::FrameStart, [this] { Sample(); });
}

void AudioSpectrum::OnDisable() {
    Engine::Current().RemoveSystem(sampling_);
    sampling_ = 0;
}

void AudioSpectrum::Start() {
    m_AudioSpectrum.assign(kBins, 0.0f);
    // Begins at what has been heard by now, so the first sample does not reach back to sound from
    // before this screen.
    heardUpTo_ = AudioRuntime::Current().system().heardFrames();
    const int scene = Engine::Current().scenes().ActiveScene().buildIndex();
    // Scene 1 plays at 0 dB and scene 2 is turned down to -80 dB unless shouldPlayAudio is set; in
    // other scenes the mixer keeps its volume.
    if (scene == 1)
        SetSound(0);
    else if (scene == 2 && !shouldPlayAudio)
        SetSound(-80);
}

void AudioSpectrum::Sample() {
    // The sampler is registered in OnEnable but the buffer is sized in Start, so a frame in
    // between has nothing to write into.
    if (m_AudioSpectrum.size() != static_cast<std::size_t>(kBins)) return;
    // Kept before heardUpTo_ moves on, because BeatHeard needs both ends of the interval.
    const std::int64_t since = heardUpTo_;
    heardUpTo_ = AudioRuntime::Current().system().GetLoudestSpectrumSince(
        heardUpTo_, std::span<float, kBins>(m_AudioSpectrum.data(), kBins));
    const float lowBand = m_AudioSpectrum[0];
    if (reading.beats)
        spectrumValue = BeatHeard(since, heardUpTo_);
    else if (reading.onset)
        spectrumValue = std::max(0.0f, lowBand - previousLowBand_) * specturmMultipler * reading.OnsetGainAt(FramesPerSecond());
    else
        spectrumValue = lowBand * specturmMultipler;
    // Updated in every reading, so a switch to the onset reading compares with the last frame and
    // not with an old value.
    previousLowBand_ = lowBand;
}

float LowBandReading::OnsetGainAt(double framesPerSecond) const {
    // With gains for 30 and 60, a rate of 50 takes the one for 60; at 45, a tie, the one listed
    // first wins.
    const auto nearest = std::min_element(onsetGains.begin(), onsetGains.end(), [&](const OnsetGain& a, const OnsetGain& b) {
        return std::abs(a.framesPerSecond - framesPerSecond) < std::abs(b.framesPerSecond - framesPerSecond);
    });
    return nearest == onsetGains.end() ? 1.0f : nearest->gain;
}

double AudioSpectrum::FramesPerSecond() {
    const TimeState& time = Engine::Current().time();
    return time.mode == ClockMode::Offline ? time.frameRate : kWindowFramesPerSecond;
}

std::uint64_t SongFingerprint(const AudioClip& song) {
    // FNV-1a over the shape and every 97th sample: a few hundred thousand at most.
    constexpr std::uint64_t kPrime = 1099511628211u;
    constexpr std::size_t kStride = 97;
    std::uint64_t print = 14695981039346656037u;
    const auto mix = [&print](std::uint64_t value) { print = (print ^ value) * kPrime; };
    mix(static_cast<std::uint64_t>(song.channels()));
    mix(static_cast<std::uint64_t>(song.frequency()));
    mix(song.data().size());
    // Hashes the exact bits of samples 0, 97, 194 and so on, so the match is exact, with no
    // tolerance for rounding.
    for (std::size_t i = 0; i < song.data().size(); i += kStride) mix(std::bit_cast<std::uint32_t>(song.data()[i]));
    return print;
}

// The first playing source that holds the tracked song decides the result; sources with other
// clips are passed over.
float AudioSpectrum::BeatHeard(std::int64_t from, std::int64_t to) {
    const SongBeats& beats = *reading.beats;
    AudioSystem& system = AudioRuntime::Current().system();
    for (const AudioSource* source : AudioRuntime::Current().sources()) {
        if (!source->clip || !source->isPlaying()) continue;
        // The fingerprint is costly, so it is taken only when the clip changes. The weak pointer
        // does not keep a discarded clip alive.
        if (source->clip != lastClip_.lock()) {
            lastClip_ = source->clip;
            lastClipIsTracked_ = SongFingerprint(*source->clip) == beats.song;
        }
        if (!lastClipIsTracked_) continue;
        // The source has played up to what is mixed; the listener has heard up to `to`.
        const double rate = system.outputSampleRate();
        // At 48000 Hz, with the source at 10 s, 4800 frames mixed but unheard and 2400 heard since
        // the last sample, the interval is 9.85 to 9.9 s, so a beat at 9.87 counts.
        const double heardUpTo = source->time() - static_cast<double>(system.mixedFrames() - to) / rate;
        const double heardFrom = heardUpTo - static_cast<double>(to - from) / rate;
        // The start is included and the end is not, so a beat on the border of two adjoining
        // intervals counts once. The search relies on ascending times, and of two beats in one
        // interval the earlier gives the level.
        const auto next = std::lower_bound(beats.times.begin(), beats.times.end(), heardFrom);
        if (next != beats.times.end() && *next < heardUpTo)
            return beats.levels[static_cast<std::size_t>(next - beats.times.begin())];
        return 0;
    }
    return 0;
}

void AudioSpectrum::Describe(FieldList<AudioSpectrum>& f) {
    f.Field("masterMixer", &AudioSpectrum::masterMixer);
    f.Field("specturmMultipler", &AudioSpectrum::specturmMultipler);
    f.Field("shouldPlayAudio", &AudioSpectrum::shouldPlayAudio);
}

}  // namespace pulsereel
