#pragma once
// Writes a host transcript from what happens in a live session: the host's
// messages, the user's taps on controls (by scene path, "#N" where siblings
// share a name), slider moves (as the value the slider took) and the back key, and
// the player's hand-over. Each waits what it waited live: a host message the frames
// since the step before (the host spaces its messages by frames), a user's step the
// time, in frames of the offline clock a replay runs on (a window's frames are
// shorter, and what the user saw had moved by time).

#include <string>

#include "app/transcript/Transcript.h"

namespace pulsereel {

class GameObject;

/// The path GameObject::Find takes back to `object`.
std::string ScenePathOf(const GameObject& object);

class TranscriptRecorder {
public:
    /// Starts listening to the current engine's pointer input; `header` gives the screen and seed.
    explicit TranscriptRecorder(Transcript header);
    ~TranscriptRecorder();
    TranscriptRecorder(const TranscriptRecorder&) = delete;
    TranscriptRecorder& operator=(const TranscriptRecorder&) = delete;

    /// A message the host sends, after the wait for `until`.
    void Message(std::string object, std::string operation, std::string argument, TranscriptState until);
    /// The host's player got a file: a replay waits for it there.
    void HandOver();
    /// The user pressed the back key on the module's screen.
    void Back();
    /// Counts a frame of the session, just run.
    void FrameEnded();

    const Transcript& transcript() const { return transcript_; }

private:
    void OnClicking(GameObject& control);
    void OnClicked(GameObject& control);
    /// Adds `step`, after the frames since the last one, or (`timed`) the time.
    void Add(TranscriptStep step, bool timed = false);
    /// A step of the user's on the module's screen: the first after a start waits for the composition.
    void AddUserStep(TranscriptStep step);

    Transcript transcript_;
    int framesSinceStep_ = 0;
    double secondsSinceStep_ = 0;
    bool composedWaited_ = false;  ///< the first tap after a start waits for the composition
};

}  // namespace pulsereel
