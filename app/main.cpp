// pulsereel: the desktop host of the visual module.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/cli/InstalledContent.h"
#include "app/cli/MakeOptions.h"
#include "app/cli/ProgressReporter.h"
#include "app/make/RunMake.h"
#include "app/studio/RunStudio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace {

using namespace pulsereel;

// Prints the message on stderr and hands back the error's own exit code, so a caller can report
// and leave in one `return Fail(...)`.
int Fail(const CommandError& error) {
    std::fprintf(stderr, "%s\n", error.message.c_str());
    return error.exitCode;
}

// Verbose and EveryFrame share one log level, so code that must tell them apart needs the
// Verbosity itself, which Run passes on next to the level. The return after the switch covers a
// value outside the enum.
LogLevel LevelFor(Verbosity verbosity) {
    switch (verbosity) {
        case Verbosity::Quiet:
            return LogLevel::Error;
        case Verbosity::Normal:
            return LogLevel::Warning;
        case Verbosity::Verbose:
        case Verbosity::EveryFrame:
            return LogLevel::Debug;
    }
    return LogLevel::Warning;
}

/// `pulsereel run FILE [--window] [--out DIR] [-q|-v|-vv]`.
int Run(std::span<const std::string_view> arguments) {
    std::optional<std::filesystem::path> file;
    std::filesystem::path folder = std::filesystem::current_path();
    Verbosity verbosity = Verbosity::Normal;
    bool window = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The value is taken only when one follows. With `run a.txt --out`, i is 1 and the size 2,
        // so this test fails, and since "--out" starts with a dash it ends as an unknown argument.
        // A second file name ends there too, because `file` is already set. A repeated --out keeps
        // the last folder.
        if (argument == "--out" && i + 1 < arguments.size()) folder = arguments[++i];
        else if (argument == "--window") window = true;
        else if (argument == "-q" || argument == "--quiet") verbosity = Verbosity::Quiet;
        else if (argument == "-v" || argument == "--verbose") verbosity = Verbosity::Verbose;
        else if (argument == "-vv") verbosity = Verbosity::EveryFrame;
        else if (!file && !argument.starts_with("-")) file = argument;
        else return Fail({CommandError::kUsage, "pulsereel run: " + std::string(argument) +
                                                    ": unknown argument (pulsereel run FILE [--window] [--out DIR] [-q|-v|-vv])"});
    }
    // Checked after the loop, so the file may stand before or after the options.
    if (!file) return Fail({CommandError::kUsage, "pulsereel run: needs a transcript file"});
    if (window) {
        // In the studio's window, which stays open on the finished video until it is closed.
        StudioOptions options;
        options.outputFolder = folder;
        options.playFile = *file;
        return RunStudio(options);
    }
    Log::SetMinimumLevel(LevelFor(verbosity));
    return RunTranscriptFile(*file, folder, verbosity);
}

int Make(const MakeOptions& options) {
    // The module logs every step; by default only what went wrong reaches the terminal.
    Log::SetMinimumLevel(LevelFor(options.verbosity));
    auto reporter = ProgressReporter::Open(options);
    // Open yields either an error or the reporter. The error is ruled out here, which is what lets
    // the std::get below succeed; the local variant then owns the reporter until RunMake returns.
    if (const auto* error = std::get_if<CommandError>(&reporter)) return Fail(*error);
    return RunMake(options, *std::get<std::unique_ptr<ProgressReporter>>(reporter));
}

}  // namespace

int main(int argc, char** argv) {
    UseInstalledContent();
    // The views point into argv and copy no text; argv lasts as long as the program, so they can
    // be passed down freely.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (arguments.empty()) return Make(DemoOptions());
    if (arguments.front() == "studio") {
        StudioOptions options;
        // Skips the program name and "studio": for `pulsereel studio X`, argc is 3 and the parser
        // sees one argument, X. A returned string is the error text.
        if (const auto error = ParseStudioArguments(argc - 2, argv + 2, options)) {
            std::fprintf(stderr, "%s\n", error->c_str());
            return 2;
        }
        return RunStudio(options);
    }
    if (arguments.front() == "run") return Run(std::span(arguments).subspan(1));
    // The word "make" may be left out only before the help, version and list flags tested below;
    // any other first word is refused before parsing.
    const bool make = arguments.front() == "make";
    if (!make && arguments.front() != "--help" && arguments.front() != "-h" && arguments.front() != "--version" &&
        arguments.front() != "-V" && arguments.front() != "--list")
        return Fail({CommandError::kUsage, "pulsereel: " + std::string(arguments.front()) +
                                               ": unknown command (try pulsereel --help)"});
    // Drops "make" but keeps a leading flag: `--list` alone reaches the parser whole, while `make
    // --list` reaches it as `--list`.
    const auto parsed = ParseMakeArguments(std::span(arguments).subspan(make ? 1 : 0));
    if (const auto* error = std::get_if<CommandError>(&parsed)) return Fail(*error);
    const auto& command = std::get<ParsedCommand>(parsed);
    switch (command.action) {
        case MakeAction::List:
            return ListContent(stdout);
        case MakeAction::Help:
            std::fwrite(MakeHelpText().data(), 1, MakeHelpText().size(), stdout);
            return 0;
        case MakeAction::Version:
            // The names are printed by length, as a string_view need not end in a null; `%.*s`
            // takes that length as an int, hence the casts.
            std::printf("%.*s %.*s\n", static_cast<int>(Application::kProductName.size()),
                        Application::kProductName.data(), static_cast<int>(Application::kVersion.size()),
                        Application::kVersion.data());
            return 0;
        case MakeAction::Make:
            return Make(command.options);
    }
    // Reached only if the action is none of the cases above.
    return 1;
}
