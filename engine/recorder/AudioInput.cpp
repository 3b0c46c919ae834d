/*
 * Reads the clock once, at construction, then stamps each chunk by counting the samples already
 * committed.
 */
#include "engine/recorder/AudioInput.h"

#include "engine/recorder/RecordingSession.h"

namespace pulsereel {

AudioInput::AudioInput(Mp4Recorder& recorder, std::shared_ptr<const RecordingClock> clock, bool muteSource)
    : session_(recorder.session_),
      position_(clock->ElapsedIn(session_->Settings().audioSampleRate)),
      muteSource_(muteSource) {
    session_->AttachAudio();
}

void AudioInput::Commit(std::span<const float> interleaved) {
    session_->PushAudio(interleaved, position_);
    // The span counts every channel's floats: 2048 in stereo advance the stamp by 1024.
    position_ += static_cast<std::int64_t>(interleaved.size()) / session_->Settings().audioChannels;
}

}  // namespace pulsereel
