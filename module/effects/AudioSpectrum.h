#pragma once
// The screen's spectrum sampler: every frame it takes the spectrum of what the
// listener hears and publishes its lowest band, times a gain, as the one number
// every beat-reactive effect compares with its threshold. When its screen
// starts it also sets the music volume of the screen's mixer.
//
// When it looks. It samples at the start of the frame, right after the audio mix
// catches up and before any component's Update, so every effect reads this
// frame's value whatever the component order. Offline the mix then holds the
// sound the frame will be shown with (engine/audio/AudioSystem.h); in realtime
// mode it is what the sound device is playing now, its latency included.
//
// What it hears. A once-a-frame reader of a live mix would miss a kick shorter
// than a frame, and one window's low band swings with the phase of a bass note.
// So the spectrum it keeps is that of the window, among all those heard since the
// previous frame (each windowed as ever), whose lowest band is strongest.
//
// What it publishes. By default bin 0 times the gain, as the beat thresholds expect.
// When the user asks for automatic sensitivity on a song whose low band stays
// loud between its kicks, it publishes the onset strength instead: how much bin 0
// rose since the previous frame (0 when it fell), times the gain and the
// song's onset gain at the sampler's frame rate (its engine's offline rate, the
// window's in realtime), so the song's kicks rise across the threshold and fall back
// at once (module/effects/AutoBeat.h). Where even that rise does not keep to the
// song's beats, it publishes the song's tracked beats instead: on the frame that hears
// a beat of the analysed song (by where the source playing it has got to, less what
// the listener has not heard yet), that beat's level, and 0 on every other frame. The
// effects and their rules are the same in every reading.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

/// What tells one song from another whatever clip holds it: the export decodes the
/// editor's song again into a clip of its own, with the same samples.
std::uint64_t SongFingerprint(const AudioClip& song);

/// The tracked beats of one song, as the beat reading publishes them.
struct SongBeats {
    std::uint64_t song = 0;      ///< SongFingerprint of the song they were tracked on
    std::vector<double> times;   ///< song seconds of each beat, ascending
    std::vector<float> levels;   ///< the value published on the frame that hears each beat
};

/// The studio window's frame rate (the display's), which its realtime sampler is taken to run at.
inline constexpr double kWindowFramesPerSecond = 60;

/// The extra gain on the rise for samplers at one frame rate: a kick's rise per frame is
/// smaller the more often the sampler looks, so each rate has its own.
struct OnsetGain {
    double framesPerSecond = 30;
    float gain = 1;
};

/// Which number the sampler publishes; a choice of the user's that lasts across screens.
struct LowBandReading {
    bool onset = false;    ///< publish the rise of the low band (default false: its level)
    std::vector<OnsetGain> onsetGains;       ///< by frame rate (default none: 1 at every rate)
    std::shared_ptr<const SongBeats> beats;  ///< publish these beats instead (default none)

    /// The gain of the rate nearest `framesPerSecond`; 1 when there is none.
    float OnsetGainAt(double framesPerSecond) const;
};

class AudioSpectrum : public Behaviour {
public:
    static constexpr int kBins = 128;

    /// The published value: bin 0 times specturmMultipler (or its rise, see above).
    /// Starts at 0 and keeps its last value when no sampler refreshes it.
    static inline float spectrumValue = 0;
    /// What every sampler publishes; the level unless automatic sensitivity chose the onset.
    static inline LowBandReading reading;

    AudioMixerPtr masterMixer;        ///< the screen's mixer, exposing "musicVol" (dB)
    std::vector<float> m_AudioSpectrum;  ///< 128 bins, made on the first frame
    float specturmMultipler = 0;      ///< gain on the sampled value
    bool shouldPlayAudio = false;     ///< keep the music audible on the export screen (scene 2)

    /// Sets "musicVol" of masterMixer (decibels); the mixer's answer is not looked at.
    void SetSound(float soundLevel);

    /// The rate samplers look at: the engine's offline rate, or the window's in realtime.
    static double FramesPerSecond();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    static void Describe(FieldList<AudioSpectrum>& f);

private:
    /// Samples and publishes; the engine runs it at the start of every frame while enabled.
    void Sample();
    /// The level of the beat of reading.beats heard between mix frames `from` and `to`; 0 for none.
    float BeatHeard(std::int64_t from, std::int64_t to);

    Engine::SystemId sampling_ = 0;
    std::weak_ptr<const AudioClip> lastClip_;  // the last clip BeatHeard looked at
    bool lastClipIsTracked_ = false;           // whether it holds the song of reading.beats
    std::int64_t heardUpTo_ = 0;   // mix frame the previous sample heard up to
    float previousLowBand_ = 0;    // bin 0 of the previous sample
};

}  // namespace pulsereel
