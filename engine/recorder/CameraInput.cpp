/*
 * Stamps each picture with the clock's elapsed time in units of the frame rate, read at Commit,
 * and pushes it to the session.
 */
#include "engine/recorder/CameraInput.h"

#include "engine/recorder/RecordingSession.h"

namespace pulsereel {

CameraInput::CameraInput(Mp4Recorder& recorder, std::shared_ptr<const RecordingClock> clock)
    : session_(recorder.session_), clock_(std::move(clock)) {
    session_->AttachCamera();
}

void CameraInput::Commit(const PixelBuffer& frame) {
    session_->PushVideo(frame, clock_->ElapsedIn(session_->Settings().frameRate));
}

}  // namespace pulsereel
