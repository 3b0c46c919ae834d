/*
 * Feeds an MP4 recorder from the engine's frame loop. Construction opens the recorder, points the
 * audio tap at the source and registers a commit step, which from then on passes pixels and tapped
 * samples to two inputs sharing one clock. Finish and the destructor run the same teardown, but
 * only Finish goes on to complete the file.
 */
#include "engine/recorder/SceneCapture.h"

#include <cmath>

#include "engine/audio/AudioRuntime.h"
#include "engine/recorder/RecorderError.h"
#include "engine/recorder/RecorderStatus.h"
#include "engine/render/RenderRuntime.h"

namespace pulsereel {
namespace {

/// The engine's clock as the recording sees it: the frame counter offline, so
/// frame n is at n / rate exactly; microseconds of unscaled time in realtime mode.
RecordingClock::Source EngineClock(Engine& engine) {
    return [&engine] {
        const TimeState& time = engine.time();
        // A fractional rate cannot be ClockTime's whole denominator, so it takes the microsecond
        // branch: at 30 frame 45 is 45/30, while 29.97 is timed by unscaledTime.
        if (time.mode == ClockMode::Offline && time.frameRate == std::floor(time.frameRate))
            return ClockTime{static_cast<std::int64_t>(time.frameCount), static_cast<std::int64_t>(time.frameRate)};
        return ClockTime{static_cast<std::int64_t>(std::llround(time.unscaledTime * 1e6)), 1'000'000};
    };
}

/// The owner's error callback, after the engine's record of the failure.
Mp4Recorder::ErrorCallback ReportingTo(Engine& engine, Mp4Recorder::ErrorCallback onError) {
    return [&engine, onError = std::move(onError)](const std::string& message) {
        engine.Service<RecorderStatus>().ReportFailure(message);
        if (onError) onError(message);
    };
}

/// The recorder; a start it refuses is kept in the engine's status too.
std::unique_ptr<Mp4Recorder> OpenRecorder(Engine& engine, const RecorderSettings& settings,
                                          Mp4Recorder::CompletionCallback onComplete, Mp4Recorder::ErrorCallback onError) {
    try {
        return std::make_unique<Mp4Recorder>(settings, engine.mainThread(), std::move(onComplete),
                                             ReportingTo(engine, std::move(onError)));
    } catch (const RecorderError& error) {
        engine.Service<RecorderStatus>().ReportFailure(error.what());
        // Rethrown out of the member initialisers, so no capture exists and neither the tap nor
        // the commit step has been set.
        throw;
    }
}

}  // namespace

// Members initialise in the header's order: engine_ before the clock that reads it, and the clock
// and recorder before the inputs built on them.
SceneCapture::SceneCapture(const RecorderSettings& settings, Handle<Camera> camera, Handle<AudioSource> source,
                           bool muteSource, Mp4Recorder::CompletionCallback onComplete, Mp4Recorder::ErrorCallback onError)
    : engine_(Engine::Current()),
      camera_(std::move(camera)),
      source_(std::move(source)),
      clock_(std::make_shared<RecordingClock>(EngineClock(engine_))),
      recorder_(OpenRecorder(engine_, settings, std::move(onComplete), std::move(onError))),
      cameraInput_(std::make_unique<CameraInput>(*recorder_, clock_)),
      audioInput_(std::make_unique<AudioInput>(*recorder_, clock_, muteSource)) {
    AudioSystem& audio = AudioRuntime::Current().system();
    audio.SetTapSource(source_ ? source_->sound() : nullptr, audioInput_->MutesSource());
    // The step captures this, so it must be removed before the object goes; ReleaseInputs does so.
    commitStep_ = engine_.AddSystem(FramePhase::Commit, [this] { CommitFrame(); });
}

SceneCapture::~SceneCapture() {
    ReleaseInputs();  // an unfinished recorder abandons its file when it goes
}

void SceneCapture::CommitFrame() {
    // Without a camera the frame adds no picture, yet its sound is still committed below.
    if (cameraInput_ && camera_) {
        const RenderTargetPtr& target = camera_->targetTexture;
        cameraInput_->Commit(target ? target->pixels() : RenderRuntime::Current().device().Screen().pixels());
    }
    if (audioInput_) {
        samples_.clear();
        AudioRuntime::Current().system().TakeTapped(samples_);
        if (!samples_.empty()) audioInput_->Commit(samples_);
    }
}

void SceneCapture::ReleaseInputs() {
    if (commitStep_ != 0) engine_.RemoveSystem(commitStep_);
    commitStep_ = 0;
    // Cleared only while this capture holds its audio input, so destroying it after Finish leaves
    // alone a tap that a newer capture has set.
    if (audioInput_) AudioRuntime::Current().system().SetTapSource(nullptr);
    audioInput_.reset();
    cameraInput_.reset();
}

void SceneCapture::Finish() {
    // The recorder is gone after the first call, so a repeated Finish does nothing.
    if (!recorder_) return;
    ReleaseInputs();
    recorder_->Finish();
    recorder_.reset();
}

}  // namespace pulsereel
