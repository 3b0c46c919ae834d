#pragma once
// The inside of one recording, shared by the recorder handle, its inputs and
// its two workers. The main thread converts each frame into a YUV picture
// straight from the rendered one (no copy) and hands pictures and samples to
// bounded queues; the video worker encodes the pictures, while the audio
// worker encodes the samples;
// both encoders write to one muxer. The last worker to stop finishes the
// file (or throws it away) and posts the outcome to the main thread; after
// Finish its task keeps the session alive, so a finished recorder may be
// dropped at once.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/recorder/AudioEncoder.h"
#include "engine/recorder/BoundedQueue.h"
#include "engine/recorder/ColourConverter.h"
#include "engine/recorder/Mp4Muxer.h"
#include "engine/recorder/OutputFile.h"
#include "engine/recorder/RecorderSettings.h"
#include "engine/recorder/VideoEncoder.h"
#include "engine/render/Texture.h"

namespace pulsereel {

class RecordingSession : public std::enable_shared_from_this<RecordingSession> {
public:
    using CompletionCallback = std::function<void(const std::string& path)>;
    using ErrorCallback = std::function<void(const std::string& message)>;

    /// Opens the file and the encoders. Throws RecorderError.
    RecordingSession(const RecorderSettings& settings, MainThreadQueue& mainThread, CompletionCallback onComplete,
                     ErrorCallback onError);
    ~RecordingSession();
    RecordingSession(const RecordingSession&) = delete;
    RecordingSession& operator=(const RecordingSession&) = delete;

    /// Starts the workers; called once, right after the session is made.
    void Start();

    // Main thread only.
    const RecorderSettings& Settings() const { return settings_; }
    /// Converts the frame into the picture queue, waiting while it is full. Stamp in frames.
    void PushVideo(const PixelBuffer& frame, std::int64_t pts);
    /// Queues interleaved samples, waiting while the queue is full. Stamp in samples.
    void PushAudio(std::span<const float> interleaved, std::int64_t position);
    /// No more input; the workers finish the file and post the outcome.
    void Finish();
    /// No more input; the file is thrown away and no callback runs. Waits for the workers.
    void Abandon();
    /// Refuses a second camera or audio input. Throws RecorderError.
    void AttachCamera();
    void AttachAudio();

private:
    struct PictureJob {
        FramePtr picture;
        std::int64_t pts = 0;
    };
    struct AudioJob {
        std::vector<float> samples;
        std::int64_t position = 0;
    };

    void RunVideo();
    void RunAudio();
    void WorkerDone();
    void AbortQueues();
    void JoinWorkers();
    void Complete();
    void Fail(const std::string& message);
    FramePtr TakePicture();
    void Recycle(FramePtr picture);

    const RecorderSettings settings_;
    MainThreadQueue& mainThread_;
    CompletionCallback onComplete_;
    ErrorCallback onError_;

    OutputFile file_;
    Mp4Muxer muxer_;
    ColourConverter converter_;
    VideoEncoder video_;
    AudioEncoder audio_;
    int videoStream_ = 0;
    int audioStream_ = 0;

    BoundedQueue<PictureJob> pictureQueue_;
    BoundedQueue<AudioJob> audioQueue_;
    std::mutex poolMutex_;
    std::vector<FramePtr> picturePool_;  // handed back by the video worker
    std::thread videoThread_;
    std::thread audioThread_;

    std::mutex stateMutex_;
    int workersRunning_ = 0;
    std::shared_ptr<RecordingSession> keepAlive_;  // set by Finish, handed to the main thread when done
    bool released_ = false;                        // the last worker has taken keepAlive_
    std::atomic<bool> failed_ = false;
    std::atomic<bool> abandoned_ = false;
    std::string error_;  // first failure, written once under stateMutex_

    // Main thread only. `live_` is shared with posted outcomes: abandon silences them.
    std::shared_ptr<bool> live_ = std::make_shared<bool>(true);
    bool inputClosed_ = false;
    bool cameraAttached_ = false;
    bool audioAttached_ = false;
    std::int64_t lastVideoPts_ = -1;
    std::int64_t audioEnd_ = 0;  // read by the audio worker after its queue closes
};

}  // namespace pulsereel
