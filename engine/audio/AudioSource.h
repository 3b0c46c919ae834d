#pragma once
// The scene component that plays a clip: the authored settings (clip, loop,
// mute, volume, the mixer group it goes through) and the playback operations.
// It plays in real time whatever the game's time scale is.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class SoundSource;

class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;            ///< what plays (default none)
    bool playOnAwake = false;     ///< start playing when the object wakes (default false)
    bool loop = false;            ///< start over at the end (default false)
    bool mute = false;            ///< silent while still advancing (default false)
    float volume = 1.0f;          ///< linear gain 0..1 (default 1)
    AudioMixerPtr outputAudioMixer;  ///< mixer whose group the output goes through (default none: straight out)
    std::string outputGroup;         ///< that group's name

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const;
    /// Seconds into the clip.
    double time() const;
    void SetTime(double seconds);
    /// The engine-side player, kept in step with the fields above each frame.
    SoundSource* sound() const { return sound_; }

    void Awake() override;
    void OnDestroy() override;
    static void Describe(FieldList<AudioSource>& f);

private:
    friend class AudioRuntime;
    void Sync();

    SoundSource* sound_ = nullptr;
};

}  // namespace pulsereel
