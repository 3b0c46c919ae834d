#pragma once
// Records a scene into an MP4 file: every frame one camera renders and the
// sound of one audio source, stamped by the engine's clock (frame-exact in
// offline mode). The picture is taken in the frame's commit step, after the
// cameras have drawn; the sound is what the audio system's tap yielded.
//
// Finish releases the audio input, then the camera input, then the recorder,
// which completes the file on its worker; the completion callback runs on the
// main thread in a later frame. Destroying an unfinished capture abandons it
// and leaves no file. Every failure, a refused start included, is also kept in
// the engine's RecorderStatus as soon as the recorder gives up, whether the
// owner listens or not.

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/recorder/AudioInput.h"
#include "engine/recorder/CameraInput.h"
#include "engine/recorder/Mp4Recorder.h"
#include "engine/recorder/RecordingClock.h"
#include "engine/render/Camera.h"

namespace pulsereel {

class SceneCapture {
public:
    /// Starts recording now. The camera's picture (its target, or the screen) must be
    /// the settings' size. `muteSource` leaves the source out of what the listener
    /// hears while it is still recorded. Throws RecorderError for settings or a folder
    /// that cannot be recorded.
    SceneCapture(const RecorderSettings& settings, Handle<Camera> camera, Handle<AudioSource> source, bool muteSource,
                 Mp4Recorder::CompletionCallback onComplete, Mp4Recorder::ErrorCallback onError = {});
    ~SceneCapture();
    SceneCapture(const SceneCapture&) = delete;
    SceneCapture& operator=(const SceneCapture&) = delete;

    void Finish();

private:
    void CommitFrame();
    void ReleaseInputs();

    Engine& engine_;
    Handle<Camera> camera_;
    Handle<AudioSource> source_;
    std::shared_ptr<RecordingClock> clock_;
    std::unique_ptr<Mp4Recorder> recorder_;
    std::unique_ptr<CameraInput> cameraInput_;
    std::unique_ptr<AudioInput> audioInput_;
    std::vector<float> samples_;
    Engine::SystemId commitStep_ = 0;
};

}  // namespace pulsereel
