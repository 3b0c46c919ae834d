// pulsereel: the desktop host of the visual module.
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/cli/MakeOptions.h"
#include "app/cli/ProgressReporter.h"
#include "app/make/RunMake.h"
#include "app/studio/RunStudio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace {

using namespace pulsereel;

int Fail(const CommandError& error) {
    std::fprintf(stderr, "%s\n", error.message.c_str());
    return error.exitCode;
}

int Make(const MakeOptions& options) {
    // The module logs every step; by default only what went wrong reaches the terminal.
    Log::SetMinimumLevel(options.verbosity == Verbosity::Verbose ? LogLevel::Debug
                         : options.verbosity == Verbosity::Quiet ? LogLevel::Error
                                                                 : LogLevel::Warning);
    auto reporter = ProgressReporter::Open(options);
    if (const auto* error = std::get_if<CommandError>(&reporter)) return Fail(*error);
    return RunMake(options, *std::get<std::unique_ptr<ProgressReporter>>(reporter));
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (arguments.empty()) return Make(DemoOptions());
    if (arguments.front() == "studio") {
        StudioOptions options;
        if (const auto error = ParseStudioArguments(argc - 2, argv + 2, options)) {
            std::fprintf(stderr, "%s\n", error->c_str());
            return 2;
        }
        return RunStudio(options);
    }
    const bool make = arguments.front() == "make";
    if (!make && arguments.front() != "--help" && arguments.front() != "-h" && arguments.front() != "--version" &&
        arguments.front() != "-V")
        return Fail({CommandError::kUsage, "pulsereel: " + std::string(arguments.front()) +
                                               ": unknown command (try pulsereel --help)"});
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
            std::printf("%.*s %.*s\n", static_cast<int>(Application::kProductName.size()),
                        Application::kProductName.data(), static_cast<int>(Application::kVersion.size()),
                        Application::kVersion.data());
            return 0;
        case MakeAction::Make:
            return Make(command.options);
    }
    return 1;
}
