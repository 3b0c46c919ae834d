/*
 * Turns the words after "make" into a ParsedCommand, or into the first fault found.
 * ReadMakeArguments walks the words once, splits each option into name and value, and lets
 * ReadValue or ReadFlag store the result; CheckCombination then looks at the options as a whole.
 * Only after that does CheckMakeInputs go to the disk, so a malformed command line is refused
 * before any file is opened or folder made. The helpers report through Outcome, where an empty
 * value means success and a filled one is passed straight up to the caller.
 */
#include "app/cli/MakeOptions.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/media/RegularFile.h"

namespace pulsereel {
namespace {

// Exit code 2: the words themselves are wrong, whatever is on the disk. `what` is normally the
// option as the user typed it, so -o and --output each show up under their own spelling.
CommandError Usage(std::string_view what, std::string_view why) {
    return {CommandError::kUsage, "pulsereel: " + std::string(what) + ": " + std::string(why)};
}

// Exit code 1: the command line is well formed, but a path it names cannot be used.
CommandError Input(const std::filesystem::path& what, std::string_view why) {
    return {CommandError::kInput, "pulsereel: " + what.string() + ": " + std::string(why)};
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves `end` short of the end and is refused. It skips no leading space and takes no plus
// sign, and a value too large for Number comes back as an error instead of wrapping.
template <class Number>
std::optional<Number> ParseWhole(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// from_chars takes "inf" and "nan" too; callers want finite values only.
template <class Number>
std::optional<Number> ParseFinite(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text such as "inf" converts without an error, so only the isfinite test turns it away;
    // "1e999" already fails as out of range. Exponents are welcome: "1e3" is 1000.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

using Outcome = std::optional<CommandError>;

// As in the other readers, `into` is written only after the checks pass, so a refused text leaves
// it as it was.
Outcome ReadId(std::string_view option, std::string_view text, std::optional<int>& into) {
    const auto value = ParseWhole<int>(text);
    // "-1" is a valid int and gets through ParseWhole, hence the separate test for negative
    // values. Whether an item with this id exists is not checked here, as that needs the content.
    if (!value || *value < 0) return Usage(option, Quoted(text) + " is not a whole number 0 or more");
    into = *value;
    return std::nullopt;
}

Outcome ReadQuality(std::string_view text, std::optional<int>& into) {
    const auto value = ParseWhole<int>(text);
    // The empty result is tested first, since the search dereferences it. The message spells the
    // widths out, so it has to change along with kQualities.
    if (!value || std::find(std::begin(MakeOptions::kQualities), std::end(MakeOptions::kQualities), *value) ==
                      std::end(MakeOptions::kQualities))
        return Usage("--quality", Quoted(text) + " is not one of 360, 480, 720");
    into = *value;
    return std::nullopt;
}

// Any finite number is taken, zero and negative ones included; no slider range is applied at this
// point.
Outcome ReadSlider(std::string_view option, std::string_view text, std::optional<float>& into) {
    const auto value = ParseFinite<float>(text);
    if (!value) return Usage(option, Quoted(text) + " is not a finite number");
    into = *value;
    return std::nullopt;
}

Outcome ReadSeed(std::string_view text, std::uint64_t& into) {
    // Reading into an unsigned type makes from_chars refuse a minus sign, so "-1" is an error and
    // does not wrap to the largest seed. 18446744073709551616, one above the maximum, fails as out
    // of range.
    const auto value = ParseWhole<std::uint64_t>(text);
    if (!value) return Usage("--seed", Quoted(text) + " is not a whole number from 0 to 18446744073709551615");
    into = *value;
    return std::nullopt;
}

Outcome ReadSeconds(std::string_view option, std::string_view text, std::optional<double>& into) {
    const auto value = ParseFinite<double>(text);
    if (!value || *value < 0) return Usage(option, Quoted(text) + " is not a number of seconds 0 or more");
    into = *value;
    return std::nullopt;
}

Outcome ReadPath(std::string_view option, std::string_view text, std::optional<std::filesystem::path>& into) {
    // An empty value can come from "--out=" or from a quoted empty argument, and it names no file
    // or folder.
    if (text.empty()) return Usage(option, "needs a non-empty path");
    into = std::filesystem::path(text);
    return std::nullopt;
}

/// A file the program will read: it must exist, be a regular file and open for
/// reading. A named pipe is refused, not opened: reading it would wait for a writer.
Outcome CheckReadable(const std::filesystem::path& path) {
    const RegularFile file(path);
    if (file.isOpen()) return std::nullopt;
    // The tests run from the most particular reason to the most general. What is left at the end
    // has an error number, and strerror gives its text; a zero there would say nothing useful, so
    // it is answered on its own just before.
    if (file.errorNumber() == ENOENT) return Input(path, "no such file");
    if (file.isFolder()) return Input(path, "is a folder, not a file");
    if (file.errorNumber() == 0) return Input(path, "is not a regular file (a named pipe, a device or a socket)");
    return Input(path, std::string("cannot be read: ") + std::strerror(file.errorNumber()));
}

/// The output folder: it must exist and take a new file, tried for real (a
/// permission check alone says nothing of read-only mounts or of root).
Outcome CheckWritableFolder(const std::filesystem::path& folder) {
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    // A status that could not be read also counts as not existing here. The attempt to make the
    // folder then fails and supplies the message.
    if (!std::filesystem::exists(status)) {
        // Missing parents are made too: with only "a" present, "a/b/c" makes both b and c. The
        // folder stays even if a later step fails.
        std::filesystem::create_directories(folder, error);
        if (error) return Input(folder, "no such folder, and it cannot be made: " + error.message());
        // The folder that was just made goes through the same tests as one that was already there,
        // including the trial file.
        return CheckWritableFolder(folder);
    }
    if (!std::filesystem::is_directory(status)) return Input(folder, "is not a folder");
    // mkstemp overwrites the six X characters in place, which is why the name is kept in a string
    // that can be changed. It creates the file only under an unused name, so the trial cannot
    // damage a file of the user's.
    std::string probe = (folder / ".pulsereel-write-test-XXXXXX").string();
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0) return Input(folder, std::string("cannot write here: ") + std::strerror(errno));
    ::close(descriptor);
    ::unlink(probe.c_str());
    return std::nullopt;
}

// Decides whether an option consumes a value, and must agree with ReadValue. A name left out here
// is never passed to ReadValue and ends as an unknown option unless ReadFlag knows it; a name
// added here without a branch there would be read as seconds for --lose-focus-at.
bool TakesValue(std::string_view name) {
    static constexpr std::string_view kValued[] = {"--song", "--text",   "--template", "--theme",
                                                   "--transition", "--quality", "--beat", "--cuts", "--speed",
                                                   "--out",  "--seed",   "--progress", "--lose-focus-at",
                                                   "--layer", "-o", "--output", "--transcript"};
    return std::find(std::begin(kValued), std::end(kValued), name) != std::end(kValued);
}

// Stores one value in the field its option stands for. An option given twice is not a fault: the
// later value replaces the earlier one.
Outcome ReadValue(std::string_view name, std::string_view value, MakeOptions& options) {
    if (name == "--song") return ReadPath(name, value, options.song);
    if (name == "--text") {
        // An empty text is kept as a value: "--text=" sets an empty string, which differs from
        // leaving the option out.
        options.text = std::string(value);
        return std::nullopt;
    }
    if (name == "--template") return ReadId(name, value, options.templateId);
    if (name == "--theme") return ReadId(name, value, options.theme);
    if (name == "--transition") return ReadId(name, value, options.transition);
    if (name == "--quality") return ReadQuality(value, options.quality);
    if (name == "--beat") {
        // The flag is set anew each time, so "--beat auto --beat 9" ends with autoBeat false and
        // beat 9. In the other order beat still holds 9, but autoBeat is true.
        options.autoBeat = value == "auto";
        return options.autoBeat ? std::nullopt : ReadSlider(name, value, options.beat);
    }
    if (name == "--cuts") {
        // Tested before the assignment, because the comparison below would silently turn a
        // misspelt word into "even".
        if (value != "beat" && value != "even") return Usage(name, Quoted(value) + " is neither beat nor even");
        options.beatCuts = value == "beat";
        return std::nullopt;
    }
    if (name == "--speed") return ReadSlider(name, value, options.speed);
    if (name == "--out") return ReadPath(name, value, options.outDir);
    if (name == "-o" || name == "--output") return ReadPath(name, value, options.outFile);
    if (name == "--layer") return ReadId(name, value, options.layer);
    if (name == "--transcript") {
        // "-" is not empty and passes unchanged; it is kept as a string and not as a path because
        // it stands for standard output.
        if (value.empty()) return Usage(name, "needs a file name, or - for standard output");
        options.transcript = std::string(value);
        return std::nullopt;
    }
    if (name == "--seed") return ReadSeed(value, options.seed);
    if (name == "--progress") {
        if (value.empty()) return Usage(name, "needs a file name, or - for standard output");
        options.progress = std::string(value);
        return std::nullopt;
    }
    // Reached only for --lose-focus-at, the one name in TakesValue that has no branch above.
    return ReadSeconds(name, value, options.loseFocusAt);
}

/// Flags; false when `name` is none of them.
bool ReadFlag(std::string_view name, ParsedCommand& command) {
    // The three verbosity flags share one field and the actions another, so the last one given
    // wins: "-q -v" is verbose, and "--list --help" shows the help.
    MakeOptions& options = command.options;
    if (name == "--no-watermark") options.watermark = false;
    else if (name == "-y" || name == "--overwrite") options.overwrite = true;
    else if (name == "-q" || name == "--quiet") options.verbosity = Verbosity::Quiet;
    else if (name == "-v" || name == "--verbose") options.verbosity = Verbosity::Verbose;
    else if (name == "-vv") options.verbosity = Verbosity::EveryFrame;
    else if (name == "--dry-run") options.dryRun = true;
    else if (name == "--list") command.action = MakeAction::List;
    else if (name == "-h" || name == "--help") command.action = MakeAction::Help;
    else if (name == "-V" || name == "--version") command.action = MakeAction::Version;
    else return false;
    return true;
}

// Runs once all words are read, so the result does not depend on the order of the options or on
// where the photos stand between them.
Outcome CheckCombination(const MakeOptions& options) {
    if (options.theme && options.transition) return Usage("--theme, --transition", "give one or the other, not both");
    // A theme with no photo named passes, as does one with a single photo.
    if (options.theme && options.photos.size() > 1)
        return Usage("--theme", "a theme frames one photo, but " + std::to_string(options.photos.size()) +
                                    " were given (a slideshow takes --transition)");
    if (options.outDir && options.outFile) return Usage("--out, -o", "give the folder or the file name, not both");
    // The comparison is exact: "clip.MP4" is refused. So is a file called just ".mp4", because a
    // name that only begins with a dot has no extension.
    if (options.outFile && options.outFile->extension() != ".mp4") return Usage("-o", "the video is an MP4 file: end its name in .mp4");
    return std::nullopt;
}

}  // namespace

std::filesystem::path OutputFolder(const MakeOptions& options) {
    if (options.outFile) {
        const std::filesystem::path parent = options.outFile->parent_path();
        // A bare "clip.mp4" has an empty parent, which status and create_directories could not
        // use, so it becomes "."; "/tmp/clip.mp4" gives "/tmp".
        return parent.empty() ? std::filesystem::path(".") : parent;
    }
    return options.outDir.value_or(std::filesystem::path("."));
}

std::optional<CommandError> CheckMakeInputs(const MakeOptions& options) {
    // Photos are tried in the order given, then the song, and the first one that cannot be used
    // ends the check.
    for (const auto& photo : options.photos)
        if (auto fault = CheckReadable(photo)) return fault;
    if (options.song)
        if (auto fault = CheckReadable(*options.song)) return fault;
    if (options.dryRun) return std::nullopt;  // nothing is written
    // Comes last because it can change the disk: a missing photo or song is reported before any
    // folder is made.
    return CheckWritableFolder(OutputFolder(options));
}

std::variant<ParsedCommand, CommandError> ReadMakeArguments(std::span<const std::string_view> arguments) {
    ParsedCommand command;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // An empty word or a lone "-" is taken as a photo path, as is everything after "--". That
        // is how a photo whose name starts with a dash is given: "-- -beach.jpg".
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            command.options.photos.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        // Without an equals sign `equals` is npos, and substr then returns the whole word. Only
        // the first sign splits: "--text=a=b" has the name --text and the value "a=b".
        const std::string_view name = argument.substr(0, equals);
        if (TakesValue(name)) {
            std::string_view value;
            // The attached form comes first and may be empty. Otherwise the next word is used
            // whatever it looks like, which lets "--transcript -" and "--beat -3" work; the
            // increment keeps the loop from reading that word again as a photo or an option.
            if (equals != std::string_view::npos) value = argument.substr(equals + 1);
            else if (i + 1 < arguments.size()) value = arguments[++i];
            else return Usage(name, "needs a value");
            if (auto fault = ReadValue(name, value, command.options)) return *fault;
        } else if (ReadFlag(name, command)) {
            // ReadFlag has already changed the command by now, but returning the fault discards
            // that command, so "--quiet=1" has no effect.
            if (equals != std::string_view::npos) return Usage(name, "takes no value");
        } else {
            return Usage(name, "unknown option (see pulsereel make --help)");
        }
    }
    // List, Help and Version skip the combination check. A malformed option is still refused
    // first: "--help --theme x" is a usage error.
    if (command.action != MakeAction::Make) return command;
    if (auto fault = CheckCombination(command.options)) return *fault;
    return command;
}

std::variant<ParsedCommand, CommandError> ParseMakeArguments(std::span<const std::string_view> arguments) {
    auto read = ReadMakeArguments(arguments);
    // The pointer is null when reading failed, and the fault in `read` is then returned untouched.
    // For the other actions no path is checked, so --help works even next to a photo that does not
    // exist.
    if (const auto* command = std::get_if<ParsedCommand>(&read); command != nullptr && command->action == MakeAction::Make)
        if (auto fault = CheckMakeInputs(command->options)) return *fault;
    return read;
}

}  // namespace pulsereel
