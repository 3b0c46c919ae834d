#pragma once
// Records pictures and sound into an MP4 file (H.264 + AAC, index at the
// front). Frames and samples come through a CameraInput and an AudioInput;
// the work happens on worker threads. Finish() ends the recording: the file
// is completed on a worker and appears under its final name only then, and
// the completion callback runs on the main thread after Finish has returned.
// Destroying a recorder that was not finished abandons the recording and
// leaves no file. Failures (disk full, unwritable folder, encoder) are logged
// and reported to the error callback; the completion callback then never runs.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/MainThreadQueue.h"
#include "engine/recorder/RecorderSettings.h"

namespace pulsereel {

class RecordingSession;

class Mp4Recorder {
public:
    using CompletionCallback = std::function<void(const std::string& path)>;
    using ErrorCallback = std::function<void(const std::string& message)>;

    /// Opens the encoders and a temporary file beside settings.outputPath. Both
    /// callbacks run through `mainThread`, which must outlive the recording.
    /// Throws RecorderError for refused settings or an unwritable folder.
    Mp4Recorder(const RecorderSettings& settings, MainThreadQueue& mainThread, CompletionCallback onComplete,
                ErrorCallback onError = {});
    /// Abandons the recording unless Finish was called; waits at most for the frame being encoded.
    ~Mp4Recorder();
    Mp4Recorder(const Mp4Recorder&) = delete;
    Mp4Recorder& operator=(const Mp4Recorder&) = delete;

    /// Ends the recording without waiting for the encoders. Later input is ignored.
    void Finish();

private:
    friend class CameraInput;
    friend class AudioInput;

    std::shared_ptr<RecordingSession> session_;
    bool finished_ = false;
};

}  // namespace pulsereel
