#pragma once
// The screen's spectrum sampler: every frame it takes the spectrum of what the
// listener hears and publishes its lowest band, times a gain, as the one number
// every beat-reactive effect compares with its threshold. When its screen
// starts it also sets the music volume of the screen's mixer.

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class AudioSpectrum : public Behaviour {
public:
    static constexpr int kBins = 128;

    /// The published value: bin 0 times specturmMultipler. Starts at 0 and keeps
    /// its last value when no sampler refreshes it.
    static inline float spectrumValue = 0;

    AudioMixerPtr masterMixer;        ///< the screen's mixer, exposing "musicVol" (dB)
    std::vector<float> m_AudioSpectrum;  ///< 128 bins, made on the first frame
    float specturmMultipler = 0;      ///< gain on the sampled value
    bool shouldPlayAudio = false;     ///< keep the music audible on the export screen (scene 2)

    /// Sets "musicVol" of masterMixer (decibels); the mixer's answer is not looked at.
    void SetSound(float soundLevel);

    void Start() override;
    void Update() override;
    static void Describe(FieldList<AudioSpectrum>& f);
};

}  // namespace pulsereel
