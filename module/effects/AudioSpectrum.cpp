#include "module/effects/AudioSpectrum.h"

#include <span>

#include "engine/audio/AudioRuntime.h"
#include "engine/core/Engine.h"
#include "engine/data/Assets.h"

namespace pulsereel {

void AudioSpectrum::SetSound(float soundLevel) {
    if (masterMixer) masterMixer->SetFloat("musicVol", soundLevel);
}

void AudioSpectrum::Start() {
    m_AudioSpectrum.assign(kBins, 0.0f);
    const int scene = Engine::Current().scenes().ActiveScene().buildIndex();
    if (scene == 1)
        SetSound(0);
    else if (scene == 2 && !shouldPlayAudio)
        SetSound(-80);
}

void AudioSpectrum::Update() {
    if (m_AudioSpectrum.size() != static_cast<std::size_t>(kBins)) return;
    AudioRuntime::Current().system().GetSpectrumData(std::span<float, kBins>(m_AudioSpectrum.data(), kBins));
    spectrumValue = m_AudioSpectrum[0] * specturmMultipler;
}

void AudioSpectrum::Describe(FieldList<AudioSpectrum>& f) {
    f.Field("masterMixer", &AudioSpectrum::masterMixer);
    f.Field("specturmMultipler", &AudioSpectrum::specturmMultipler);
    f.Field("shouldPlayAudio", &AudioSpectrum::shouldPlayAudio);
}

}  // namespace pulsereel
