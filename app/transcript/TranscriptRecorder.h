#pragma once
// Writes a host transcript from what happens in a live session: the host's
// messages, the user's taps on controls (by scene path, "#N" where siblings
// share a name) and slider moves (as the value the slider took), each after the
// frames since the step before, and the player's hand-over.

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
    /// Counts a frame of the session.
    void FrameEnded() { ++framesSinceStep_; }

    const Transcript& transcript() const { return transcript_; }

private:
    void OnClicked(GameObject& control);
    void Add(TranscriptStep step);

    Transcript transcript_;
    int framesSinceStep_ = 0;
    bool composedWaited_ = false;  ///< the first tap after a start waits for the composition
};

}  // namespace pulsereel
