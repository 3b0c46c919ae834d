#pragma once
// Plays a host transcript against a running module: before each frame the
// caller runs, it takes the steps that are due (host messages, taps at the
// on-screen centre of controls named by scene path, slider moves, the back key) and checks
// the host calls the transcript expects. The caller owns the run loop, so the
// same player serves a headless run, `make` and the window.

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/host/DesktopHost.h"
#include "app/transcript/Transcript.h"
#include "engine/core/Engine.h"

namespace pulsereel {

class TranscriptPlayer {
public:
    /// Wall seconds a wait for the editor, a composition or the export screen may take
    /// before the session is taken to be stuck: photos decode on workers, at the
    /// machine's speed, however fast the offline frames go.
    static constexpr double kStateWaitSeconds = 60;
    /// Frames a host call the transcript expects may take to come once its wait is over.
    static constexpr int kExpectFrameLimit = 300;

    explicit TranscriptPlayer(Engine& engine) : engine_(engine) {}

    /// The answers the host gives for the transcript (the text input's text) and its
    /// record of the calls made, to be put in the host's settings.
    DesktopHostSettings HostSettings(DesktopHostSettings settings);
    /// Attaches the host made from HostSettings; must come before the first TakeDueSteps.
    void UseHost(std::shared_ptr<DesktopHost> host) { host_ = std::move(host); }
    /// The transcript to play, from its first step.
    void Load(const Transcript& transcript);

    /// Takes every step now due. False when a step cannot be taken or a wait has run
    /// out (failure() says why).
    bool TakeDueSteps();
    bool finished() const { return next_ == transcript_.steps.size(); }
    const std::optional<std::string>& failure() const { return failure_; }
    /// The state the next step waits for, if it is still waiting.
    TranscriptState waitingFor() const;

private:
    bool Reached(TranscriptState state) const;
    /// What the editor's composition still lacks, or nothing.
    static std::string MissingFromComposition();
    bool Take(const TranscriptStep& step);
    bool Called(const std::string& method) const;
    bool Fail(std::string message);

    Engine& engine_;
    Transcript transcript_;
    std::shared_ptr<DesktopHost> host_;
    std::size_t next_ = 0;
    std::optional<std::chrono::steady_clock::time_point> waitingSince_;  ///< when the next step's wait began
    int waitedFrames_ = 0;    ///< frames spent waiting for an expected host call so far
    int editorFrames_ = 0;    ///< frames the editor screen has run
    bool waitOver_ = false;   ///< the next step's state was reached
    int framesLeft_ = -1;     ///< the next step's own frames still to run once its wait is over
    std::optional<std::string> failure_;
    /// Shared with the host's answers, which run on the threads that call the host.
    struct CallLog {
        std::mutex mutex;
        std::vector<std::string> methods;
        std::optional<std::string> text;  ///< the text input's answer
    };
    std::shared_ptr<CallLog> calls_ = std::make_shared<CallLog>();
};

}  // namespace pulsereel
