#pragma once
// One player of a clip: play, pause, resume, stop, loop, mute and volume. It advances
// only when the audio system mixes, by the samples mixed, so it runs on the engine's
// unscaled clock whatever the game's time scale is.

#include <cstdint>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"

namespace pulsereel {

class SoundSource {
public:
    explicit SoundSource(const AudioFormat& output);

    /// Replaces the clip; stops playback and rewinds. A clip must be at the output rate
    /// (the decoder makes them so); any other is refused by Play.
    void SetClip(AudioClipPtr clip);
    const AudioClipPtr& clip() const { return clip_; }

    /// Starts from the current time (0 after Stop, at the end of the clip or after a clip
    /// change; where it was after Pause); restarts from 0 when already playing.
    void Play();
    /// Holds the current time; UnPause or Play continue from it.
    void Pause();
    void UnPause();
    /// Ends playback and rewinds to 0.
    void Stop();
    /// True while playing; false once a clip that does not loop has played to its end.
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }

    /// Playback position in seconds (default 0); set values are clamped into the clip.
    double time() const;
    void SetTime(double seconds);
    /// Playback position in sample frames.
    std::int64_t timeSamples() const { return position_; }

    bool mute = false;   ///< outputs silence while still advancing (default false)
    bool loop = false;   ///< starts over at the end instead of stopping (default false)
    /// Linear gain 0..1 (default 1); values outside are clamped when mixing.
    float volume = 1.0f;
    /// Group the output is routed through; null goes straight to the listener (default null).
    AudioMixerGroupPtr outputAudioMixerGroup;

    /// Writes the next `out.size() / channels` frames of this source's output (after
    /// volume and mute, before the mixer group) and advances. Frames past the end of a
    /// clip that does not loop, or while not playing, are silence.
    void Render(std::span<float> out);

private:
    enum class State { Stopped, Playing, Paused };

    AudioFormat output_;
    AudioClipPtr clip_;
    State state_ = State::Stopped;
    std::int64_t position_ = 0;
};

}  // namespace pulsereel
