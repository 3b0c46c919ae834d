#pragma once
// One headless session of the module with the desktop host scripted by a
// transcript, on the offline clock: the launch, the editor and the export run as
// fast as the machine goes, and only the export's frames are drawn (nobody sees
// the splash or the editor). `make` and `run` both play their transcript here.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "app/cli/ProgressReporter.h"
#include "app/transcript/Transcript.h"

namespace pulsereel {

struct ScriptedSessionSettings {
    int screenWidth = 720;                ///< the screen the module runs on; default 720
    int screenHeight = 1280;              ///< default 1280
    std::uint64_t seed = 1;               ///< the engine generator's seed; default 1
    std::filesystem::path outputFolder;   ///< where the host's DCIM folder is
    std::function<double()> songSeconds;  ///< the song's length, for progress and the export's time bound; default unknown
    std::optional<double> loseFocusAt;    ///< seconds into the recording at which the host takes the audio focus
    std::FILE* notices = stderr;          ///< the host's toasts; null prints nothing
    const std::atomic<int>* interrupted = nullptr;  ///< a signal number once one came; default none
    std::function<std::string()> lastModuleLine;    ///< explains a stuck session; default none
    std::function<void()> frameEnded;               ///< after every frame; default none
};

struct ScriptedSessionOutcome {
    std::optional<std::string> file;     ///< the finished video, when the module handed one over
    std::optional<std::string> failure;  ///< why the session did not end as the transcript says
    int signal = 0;                      ///< the signal that ended it early, if one did
};

/// What to play, made once the module is up (its content lists are then at hand):
/// a transcript, none to stop there, or why none can be made.
using TranscriptSource = std::function<std::variant<std::optional<Transcript>, std::string>()>;

/// Plays the transcript to its end (for `make`: the player's hand-over).
ScriptedSessionOutcome RunScriptedSession(const ScriptedSessionSettings& settings, const TranscriptSource& source,
                                          ProgressReporter& progress);

}  // namespace pulsereel
