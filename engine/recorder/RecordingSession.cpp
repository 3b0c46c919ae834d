#include "engine/recorder/RecordingSession.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/recorder/RecorderError.h"

namespace pulsereel {
namespace {

// Pictures waiting for the encoder: enough to ride over x264's uneven pace,
// small enough to bound memory (six 720 x 1280 pictures are 8 MiB).
constexpr std::size_t kPictureQueueDepth = 6;
// Sample chunks (one a frame) waiting for the audio worker: about a second.
constexpr std::size_t kAudioQueueChunks = 32;

const RecorderSettings& Validated(const RecorderSettings& settings) {
    RouteFfmpegLog();
    ValidateRecorderSettings(settings);
    return settings;
}

}  // namespace

RecordingSession::RecordingSession(const RecorderSettings& settings, MainThreadQueue& mainThread,
                                   CompletionCallback onComplete, ErrorCallback onError)
    : settings_(Validated(settings)),
      mainThread_(mainThread),
      onComplete_(std::move(onComplete)),
      onError_(std::move(onError)),
      file_(settings_.outputPath),
      muxer_(file_.TemporaryPath()),
      converter_(settings_.width, settings_.height),
      video_(settings_),
      audio_(settings_),
      pictureQueue_(kPictureQueueDepth),
      audioQueue_(kAudioQueueChunks) {
    videoStream_ = muxer_.AddStream(video_.Context(), AVRational{settings_.frameRate, 1});
    audioStream_ = muxer_.AddStream(audio_.Context(), AVRational{0, 1});
    muxer_.Start();
}

RecordingSession::~RecordingSession() { JoinWorkers(); }

void RecordingSession::JoinWorkers() {
    for (std::thread* worker : {&videoThread_, &audioThread_})
        if (worker->joinable()) worker->join();
}

void RecordingSession::Start() {
    workersRunning_ = 2;
    try {
        videoThread_ = std::thread([this] { RunVideo(); });
        audioThread_ = std::thread([this] { RunAudio(); });
    } catch (const std::system_error& error) {
        // Out of threads: those started must not wait for input forever.
        Abandon();
        throw RecorderError(std::string("cannot start the recorder's workers: ") + error.what());
    }
}

void RecordingSession::PushVideo(const PixelBuffer& frame, std::int64_t pts) {
    if (inputClosed_ || failed_) return;
    if (frame.width != settings_.width || frame.height != settings_.height ||
        frame.rgba.size() != static_cast<std::size_t>(frame.width) * frame.height * 4) {
        Fail("a frame of " + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
             " does not fit a recording of " + std::to_string(settings_.width) + "x" +
             std::to_string(settings_.height));
        return;
    }
    // A realtime engine running faster than the recording's rate renders
    // several frames into one recorded frame; the first one is kept.
    if (pts <= lastVideoPts_) return;
    lastVideoPts_ = pts;
    try {
        pictureQueue_.Push(PictureJob{converter_.Convert(frame, TakePicture()), pts});
    } catch (const std::exception& error) {  // RecorderError, or no memory for a picture
        Fail(error.what());
    }
}

void RecordingSession::PushAudio(std::span<const float> interleaved, std::int64_t position) {
    if (inputClosed_ || failed_ || interleaved.empty()) return;
    if (interleaved.size() % static_cast<std::size_t>(settings_.audioChannels) != 0) {
        Fail(std::to_string(interleaved.size()) + " samples do not make whole frames of " +
             std::to_string(settings_.audioChannels) + " channels");
        return;
    }
    audioQueue_.Push(AudioJob{std::vector<float>(interleaved.begin(), interleaved.end()), position});
}

void RecordingSession::Finish() {
    if (inputClosed_) return;
    inputClosed_ = true;
    if (lastVideoPts_ < 0) Fail("no frame was recorded");
    // The audio runs at least to the end of the last frame, so the file does not end on a silent cut.
    const std::int64_t videoEnd = lastVideoPts_ + 1;
    audioEnd_ = (videoEnd * settings_.audioSampleRate + settings_.frameRate - 1) / settings_.frameRate;
    {
        std::lock_guard lock(stateMutex_);
        if (!released_) keepAlive_ = shared_from_this();
    }
    pictureQueue_.Close();
    audioQueue_.Close();
}

void RecordingSession::Abandon() {
    inputClosed_ = true;
    *live_ = false;
    abandoned_ = true;
    AbortQueues();
    JoinWorkers();
}

void RecordingSession::AbortQueues() {
    pictureQueue_.Abort();
    audioQueue_.Abort();
}

void RecordingSession::AttachCamera() {
    if (cameraAttached_) throw RecorderError("the recorder already has a camera input");
    cameraAttached_ = true;
}

void RecordingSession::AttachAudio() {
    if (audioAttached_) throw RecorderError("the recorder already has an audio input");
    audioAttached_ = true;
}

void RecordingSession::RunVideo() {
    const auto sink = [this](AVPacket& packet) { muxer_.Write(packet, videoStream_, video_.Context().time_base); };
    try {
        while (std::optional<PictureJob> job = pictureQueue_.Pop()) {
            video_.Encode(*job->picture, job->pts, sink);
            Recycle(std::move(job->picture));
        }
        if (!failed_ && !abandoned_) video_.Flush(sink);
    } catch (const std::exception& error) {  // RecorderError, or no memory for a buffer
        Fail(error.what());
    }
    WorkerDone();
}

void RecordingSession::RunAudio() {
    const auto sink = [this](AVPacket& packet) { muxer_.Write(packet, audioStream_, audio_.Context().time_base); };
    try {
        while (std::optional<AudioJob> job = audioQueue_.Pop()) audio_.Encode(job->samples, job->position, sink);
        if (!failed_ && !abandoned_) audio_.Finish(audioEnd_, sink);
    } catch (const std::exception& error) {  // RecorderError, or no memory for a buffer
        Fail(error.what());
    }
    WorkerDone();
}

void RecordingSession::WorkerDone() {
    bool last = false;
    {
        std::lock_guard lock(stateMutex_);
        last = --workersRunning_ == 0;
    }
    if (last) Complete();
}

void RecordingSession::Complete() {
    // Both queues are closed here: by Finish, or aborted by a failure or abandon.
    if (!failed_ && !abandoned_) {
        try {
            muxer_.Finish();
            file_.Commit();
        } catch (const RecorderError& error) {
            Fail(error.what());
        }
    }
    if (failed_ || abandoned_) {
        muxer_.Close();
        file_.Discard();
    }
    std::shared_ptr<RecordingSession> self;
    std::string error;
    {
        std::lock_guard lock(stateMutex_);
        self = std::move(keepAlive_);
        released_ = true;
        error = error_;
    }
    if (abandoned_) return;
    // The outcome is reported once the file is in place or gone. The task
    // holds what it needs by value, and the session only when Finish handed
    // it over: it is then released on the main thread, never on a worker that
    // would have to join itself.
    const bool complete = !failed_;
    const std::string path = file_.FinalPath().string();
    if (complete) Log::Info("Recorder: finished " + path);
    mainThread_.Post([self, live = live_, complete, path, error, onComplete = onComplete_, onError = onError_] {
        if (!*live) return;
        if (complete && onComplete) onComplete(path);
        if (!complete && onError) onError(error);
    });
}

void RecordingSession::Fail(const std::string& message) {
    {
        std::lock_guard lock(stateMutex_);
        if (failed_) return;
        error_ = message;
        failed_ = true;
    }
    Log::Error("Recorder: " + message);
    AbortQueues();
}

namespace {

// Keeps buffers for reuse, as many as can be in flight at once.
template <typename T>
T TakeFrom(std::vector<T>& pool) {
    if (pool.empty()) return T{};
    T item = std::move(pool.back());
    pool.pop_back();
    return item;
}

template <typename T>
void GiveBack(std::vector<T>& pool, T item, std::size_t limit) {
    if (pool.size() < limit) pool.push_back(std::move(item));
}

}  // namespace

FramePtr RecordingSession::TakePicture() {
    std::lock_guard lock(poolMutex_);
    return TakeFrom(picturePool_);
}

void RecordingSession::Recycle(FramePtr picture) {
    std::lock_guard lock(poolMutex_);
    GiveBack(picturePool_, std::move(picture), kPictureQueueDepth + 1);
}

}  // namespace pulsereel
