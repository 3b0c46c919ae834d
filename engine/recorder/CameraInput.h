#pragma once
// Feeds a recorder the frames its cameras render. The engine renders the
// input's cameras into an off-screen picture, reads it back and commits it
// here once a frame; the frame is stamped by the recording clock. Committing
// copies the frame and waits only while the recorder's frame queue is full.

#include <memory>

#include "engine/recorder/Mp4Recorder.h"
#include "engine/recorder/RecordingClock.h"
#include "engine/render/Texture.h"

namespace pulsereel {

class RecordingSession;

class CameraInput {
public:
    /// Throws RecorderError when the recorder already has a camera input.
    CameraInput(Mp4Recorder& recorder, std::shared_ptr<const RecordingClock> clock);

    /// Main thread. An opaque RGBA frame of the recorder's size.
    void Commit(const PixelBuffer& frame);

private:
    std::shared_ptr<RecordingSession> session_;
    std::shared_ptr<const RecordingClock> clock_;
};

}  // namespace pulsereel
