#pragma once
// Feeds a recorder the samples of one audio source, as the audio system's tap
// yields them each frame (interleaved float, the recorder's rate and channel
// count). Samples are stamped by their count from the clock's time when the
// input was attached, so an offline export's sound is sample-exact. The mute
// flag asks that the source's own output be silenced in the mix while the
// input lives; the tap, and so the recording, gets the samples either way.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/recorder/Mp4Recorder.h"
#include "engine/recorder/RecordingClock.h"

namespace pulsereel {

class RecordingSession;

class AudioInput {
public:
    /// Throws RecorderError when the recorder already has an audio input.
    AudioInput(Mp4Recorder& recorder, std::shared_ptr<const RecordingClock> clock, bool muteSource);

    /// Main thread. Whole frames of interleaved samples.
    void Commit(std::span<const float> interleaved);
    /// Whether the engine silences the source's output while this input lives.
    bool MutesSource() const { return muteSource_; }

private:
    std::shared_ptr<RecordingSession> session_;
    std::int64_t position_ = 0;  // stamp of the next sample, in samples
    bool muteSource_ = false;
};

}  // namespace pulsereel
