/*
 * Passes the component's authored fields and playback calls on to the engine-side player in
 * sound_. Play, UnPause and SetTime push the fields through Sync first, so a field changed just
 * before the call already counts. While sound_ is null the commands do nothing and the queries
 * answer false or 0.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioRuntime.h"
#include "engine/data/Assets.h"

namespace pulsereel {

void AudioSource::Awake() {
    AudioRuntime::Current().Register(*this);
    Sync();
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDestroy() {
    if (sound_ != nullptr) AudioRuntime::Current().Unregister(*this);
}

void AudioSource::Sync() {
    if (sound_ == nullptr) return;
    // SetClip stops and rewinds the player, so it runs only when the clip differs; otherwise each
    // Sync would halt playback.
    if (sound_->clip() != clip) sound_->SetClip(clip);
    sound_->loop = loop;
    sound_->mute = mute;
    sound_->volume = volume;
    AudioMixerGroupPtr group = outputAudioMixer ? outputAudioMixer->FindGroup(outputGroup) : nullptr;
    if (sound_->outputAudioMixerGroup != group) sound_->outputAudioMixerGroup = std::move(group);
}

void AudioSource::Play() {
    if (sound_ == nullptr) return;
    Sync();
    sound_->Play();
}

void AudioSource::Pause() {
    if (sound_ != nullptr) sound_->Pause();
}

void AudioSource::UnPause() {
    if (sound_ == nullptr) return;
    Sync();
    sound_->UnPause();
}

void AudioSource::Stop() {
    if (sound_ != nullptr) sound_->Stop();
}

bool AudioSource::isPlaying() const { return sound_ != nullptr && sound_->isPlaying(); }

double AudioSource::time() const { return sound_ != nullptr ? sound_->time() : 0.0; }

void AudioSource::SetTime(double seconds) {
    if (sound_ == nullptr) return;
    // Sync comes first because a clip change inside it rewinds to 0, which would wipe out a
    // position set earlier.
    Sync();
    sound_->SetTime(seconds);
}

void AudioSource::Describe(FieldList<AudioSource>& f) {
    f.Field("clip", &AudioSource::clip);
    f.Field("playOnAwake", &AudioSource::playOnAwake);
    f.Field("loop", &AudioSource::loop);
    f.Field("mute", &AudioSource::mute);
    f.Field("volume", &AudioSource::volume);
    f.Field("outputAudioMixer", &AudioSource::outputAudioMixer);
    f.Field("outputGroup", &AudioSource::outputGroup);
}

}  // namespace pulsereel
