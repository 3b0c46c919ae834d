#include "module/effects/AudioSpectrum.h"

#include <algorithm>
#include <span>

#include "engine/audio/AudioRuntime.h"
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
    heardUpTo_ = AudioRuntime::Current().system().heardFrames();
    const int scene = Engine::Current().scenes().ActiveScene().buildIndex();
    if (scene == 1)
        SetSound(0);
    else if (scene == 2 && !shouldPlayAudio)
        SetSound(-80);
}

void AudioSpectrum::Sample() {
    if (m_AudioSpectrum.size() != static_cast<std::size_t>(kBins)) return;
    heardUpTo_ = AudioRuntime::Current().system().GetLoudestSpectrumSince(
        heardUpTo_, std::span<float, kBins>(m_AudioSpectrum.data(), kBins));
    const float lowBand = m_AudioSpectrum[0];
    if (reading.onset)
        spectrumValue = std::max(0.0f, lowBand - previousLowBand_) * specturmMultipler * reading.onsetGain;
    else
        spectrumValue = lowBand * specturmMultipler;
    previousLowBand_ = lowBand;
}

void AudioSpectrum::Describe(FieldList<AudioSpectrum>& f) {
    f.Field("masterMixer", &AudioSpectrum::masterMixer);
    f.Field("specturmMultipler", &AudioSpectrum::specturmMultipler);
    f.Field("shouldPlayAudio", &AudioSpectrum::shouldPlayAudio);
}

}  // namespace pulsereel
