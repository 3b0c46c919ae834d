/*
 * Ties the life of a recording to a handle that forwards to a shared session. The constructor
 * returns only with a session whose workers have started; otherwise it throws. Destruction
 * abandons the session unless Finish came first, in which case it just drops its reference.
 */
#include "engine/recorder/Mp4Recorder.h"

#include "engine/core/Log.h"
#include "engine/recorder/RecorderError.h"
#include "engine/recorder/RecordingSession.h"

namespace pulsereel {
namespace {

std::shared_ptr<RecordingSession> OpenSession(const RecorderSettings& settings, MainThreadQueue& mainThread,
                                              Mp4Recorder::CompletionCallback onComplete,
                                              Mp4Recorder::ErrorCallback onError) {
    try {
        auto session =
            std::make_shared<RecordingSession>(settings, mainThread, std::move(onComplete), std::move(onError));
        session->Start();
        return session;
    } catch (const RecorderError& error) {
        // The error callback does not run for a failed start, so this line and the exception are
        // its reports.
        Log::Error(std::string("Recorder: ") + error.what());
        throw;
    }
}

}  // namespace

Mp4Recorder::Mp4Recorder(const RecorderSettings& settings, MainThreadQueue& mainThread,
                         CompletionCallback onComplete, ErrorCallback onError)
    : session_(OpenSession(settings, mainThread, std::move(onComplete), std::move(onError))) {}

Mp4Recorder::~Mp4Recorder() {
    if (!finished_) session_->Abandon();
}

void Mp4Recorder::Finish() {
    finished_ = true;
    session_->Finish();
}

}  // namespace pulsereel
