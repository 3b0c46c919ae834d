#pragma once
// A host transcript: what a host did to the module, step by step, as one JSON
// object per line. The first line says what the session is made at (screen size,
// seed, the text the host answers the text input with); every other line is one
// step, taken after some frames or once a named state is reached: a host message,
// a tap on a control by its scene path, a slider moved to a value, the back key,
// or a host call that must have come. A transcript is also the project file of a video: played
// again with the same inputs, it makes the same video.

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pulsereel {

/// The states a step can wait for.
enum class TranscriptState {
    None,      ///< no wait beyond the step's frames
    Editor,    ///< the editor screen is up and has run its first frames
    Composed,  ///< the editor shows a template over a theme or a transition, with the photos
    Export,    ///< the export screen is up
    Player,    ///< the host's player has the file, and the module is back in the editor
};

struct TranscriptStep {
    enum class Kind { Send, Tap, Slide, Back, Expect };
    int frames = 0;                                 ///< frames run before the step (after the wait); default 0
    TranscriptState until = TranscriptState::None;  ///< waited for before the frames; default none
    Kind kind = Kind::Tap;
    std::string target;     ///< Send: the receiving object; Tap, Slide: the control's scene path; Expect: the host call
    std::string operation;  ///< Send: the operation
    std::string argument;   ///< Send: the one-string argument
    float value = 0;        ///< Slide: the slider's new value
    friend bool operator==(const TranscriptStep&, const TranscriptStep&) = default;
};

struct Transcript {
    static constexpr int kVersion = 1;
    int width = 720;               ///< screen pixels; default 720
    int height = 1280;             ///< default 1280
    std::uint64_t seed = 1;        ///< the engine generator's seed; default 1
    std::optional<std::string> text;  ///< what the host's text input answers `editInput` with; default: it is never answered
    /// A choice no editor control offers yet, which the host puts in the export state just
    /// before the export screen is built: photo changes on the song's beats.
    bool beatCuts = false;       ///< default false
    std::vector<TranscriptStep> steps;
    friend bool operator==(const Transcript&, const Transcript&) = default;
};

/// Why a transcript cannot be read: the line (from 1) and what is wrong there.
struct TranscriptError {
    int line = 0;
    std::string message;
};

/// Limits on what a transcript may ask for, so a hostile file cannot make a session
/// run for ever or hold the machine's memory.
struct TranscriptLimits {
    static constexpr int kMaxSteps = 10000;
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;
    static constexpr int kMaxFramesPerStep = 30 * 60 * 10;  ///< ten minutes at the export's frame rate
    static constexpr int kMaxScreenSide = 8192;
};

std::string StateName(TranscriptState state);
/// The header line and one line per step, each ending in a newline.
std::string PrintTranscript(const Transcript& transcript);
std::variant<Transcript, TranscriptError> ReadTranscript(std::istream& in);
/// Reads the transcript in `file`; else why not, as "FILE: cannot be read" or "FILE:LINE: what".
std::variant<Transcript, std::string> LoadTranscript(const std::filesystem::path& file);
/// Writes the transcript to `file`, whole under its name or not at all; says why when it cannot.
std::optional<std::string> SaveTranscript(const Transcript& transcript, const std::filesystem::path& file);

}  // namespace pulsereel
