/*
 * Turns the shared spectrum value into beats by comparing each frame's value with the previous
 * one; crossing the threshold either way counts.
 */
#include "module/effects/AudioSpecturmBase.h"

#include "module/effects/AudioSpectrum.h"

#include <limits>

namespace pulsereel {

void AudioSpecturmBase::SeedRandom(std::uint32_t seed) {
    picks_.Seed(seed);
    picksSeeded_ = true;
}

RandomGenerator& AudioSpecturmBase::Picks() {
    // Drawn lazily, so seeding before the first pick leaves the engine's generator untouched.
    if (!picksSeeded_) SeedRandom(static_cast<std::uint32_t>(Random::Range(1, std::numeric_limits<int>::max())));
    return picks_;
}

void AudioSpecturmBase::OnBeat() {
    m_IsBeat = true;
    m_Timer = 0;
}

void AudioSpecturmBase::OnUpdate() {
    m_PreviousAudioValue = m_AudioValue;
    m_AudioValue = AudioSpectrum::spectrumValue;
    // A crossing that comes too early is dropped, not postponed: next frame both values lie on the
    // same side.
    if (m_PreviousAudioValue > bias && m_AudioValue <= bias && m_Timer > timeStep)
        OnBeat();
    else if (m_PreviousAudioValue <= bias && m_AudioValue > bias && m_Timer > timeStep)
        OnBeat();
    // Runs after the reset too, so the beat's own frame counts towards timeStep.
    m_Timer += Time::DeltaTime();
}

void AudioSpecturmBase::Describe(FieldList<AudioSpecturmBase>& f) {
    f.Field("bias", &AudioSpecturmBase::bias);
    f.Field("timeStep", &AudioSpecturmBase::timeStep);
    f.Field("timeToBeat", &AudioSpecturmBase::timeToBeat);
    f.Field("TotalTimeT", &AudioSpecturmBase::TotalTimeT);
}

}  // namespace pulsereel
