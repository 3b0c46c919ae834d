#pragma once
// The command line of `pulsereel make`: what the user asked for, with every
// choice the user left out kept unset, so the composition builder applies the
// module's own defaults (built-in song, default template, the theme or
// transition the seeded generator picks, slider start values...). Parsing
// checks all that needs no content: well-formed numbers in range, exclusive
// options, readable photo and song files, a writable output folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pulsereel {

/// -q, none, -v (every step the module logs), -vv (its per-frame lines too).
enum class Verbosity { Quiet, Normal, Verbose, EveryFrame };

struct MakeOptions {
    /// Seed of the engine's generator when --seed is not given: a fixed one, so
    /// the same inputs always give the same video.
    static constexpr std::uint64_t kDefaultSeed = 1;
    static constexpr int kQualities[] = {360, 480, 720};

    std::vector<std::filesystem::path> photos;  ///< in order; none: the built-in sample photos
    std::optional<std::filesystem::path> song;  ///< default: the built-in song
    std::optional<std::string> text;            ///< default: the template's placeholder text
    std::optional<int> templateId;              ///< built-in template id; default: the module's default template
    std::optional<int> theme;                   ///< theme id (one photo); default: picked by the seeded generator
    std::optional<int> transition;              ///< transition id (a slideshow); default: the first transition
    std::optional<int> layer;                   ///< overlay layer, 0 (none) up; default 0
    std::optional<int> quality;                 ///< 360, 480 or 720 (video width); default 720
    std::optional<float> beat;                  ///< beat slider value; default: the slider's start value
    bool autoBeat = false;                      ///< --beat auto: the song's own setting (module/effects/AutoBeat.h)
    bool beatCuts = false;                      ///< --cuts beat: photo changes on the song's beats (module/editor/BeatCuts.h)
    std::optional<float> speed;                 ///< simulation slider value; default: the slider's start value
    std::optional<std::filesystem::path> outDir;  ///< default: the current folder; made when missing
    std::optional<std::filesystem::path> outFile; ///< -o: the video's exact name; default: the module's name in outDir
    bool watermark = true;                      ///< false with --no-watermark
    std::uint64_t seed = kDefaultSeed;          ///< seeds the engine's generator
    std::optional<std::string> progress;        ///< machine-readable progress to this file, "-" for stdout; default none
    bool overwrite = false;                     ///< -y: replace a file of the same name (names are unique by time)
    Verbosity verbosity = Verbosity::Normal;
    bool dryRun = false;                        ///< --dry-run: make nothing
    std::optional<std::string> transcript;      ///< --transcript FILE ("-": standard output): the session's transcript
    std::optional<double> loseFocusAt;          ///< seconds into the recording at which the host takes the audio focus
};

/// What the command line asks for.
enum class MakeAction { Make, List, Help, Version };

struct ParsedCommand {
    MakeAction action = MakeAction::Make;
    MakeOptions options;
};

/// A refused command line: one line "pulsereel: <what>: <why>" and the exit code.
struct CommandError {
    static constexpr int kUsage = 2;  ///< the command line itself is wrong
    static constexpr int kInput = 1;  ///< a named file or folder cannot be used
    int exitCode = kUsage;
    std::string message;
};

/// Reads the arguments after "make": options, numbers and their combinations; no
/// file is looked at. Stops at the first fault.
std::variant<ParsedCommand, CommandError> ReadMakeArguments(std::span<const std::string_view> arguments);
/// The folder the video is written in: -o's folder, --out, or the current one.
std::filesystem::path OutputFolder(const MakeOptions& options);
/// The files the options name: readable photos and song, a writable output folder
/// (tried by making and removing a file in it).
std::optional<CommandError> CheckMakeInputs(const MakeOptions& options);
/// Both, as the program runs them; the files are checked only for MakeAction::Make.
std::variant<ParsedCommand, CommandError> ParseMakeArguments(std::span<const std::string_view> arguments);

/// The manual page of `pulsereel make`.
std::string_view MakeHelpText();

}  // namespace pulsereel
