#pragma once
// The shape of the engine's audio output: sample rate and speaker mode.

namespace pulsereel {

/// Numeric values are the channel counts, which is what the recorder is given.
enum class SpeakerMode { Mono = 1, Stereo = 2 };

inline int ChannelCount(SpeakerMode mode) { return static_cast<int>(mode); }

struct AudioFormat {
    int sampleRate = 48000;                     ///< output rate in Hz (default 48000)
    SpeakerMode speakerMode = SpeakerMode::Stereo;  ///< output channels (default stereo)
};

}  // namespace pulsereel
