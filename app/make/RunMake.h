#pragma once
// Runs one export from the command line's options: writes what a user of the
// editor would do as a host transcript, plays it with the desktop host scripted
// by it, offline, and reports the result. Returns the program's exit status.

#include <cstdio>
#include <filesystem>

#include "app/cli/MakeOptions.h"
#include "app/cli/ProgressReporter.h"

namespace pulsereel {

/// `pulsereel make`: 0 with the finished file's path on standard output, else 1
/// with one message on standard error.
int RunMake(const MakeOptions& options, ProgressReporter& progress);

/// `pulsereel run FILE`: plays a host transcript headless into `outputFolder`; 0 (with the
/// video's path when the transcript made one), else 1 (or 128 + the signal) with a message.
int RunTranscriptFile(const std::filesystem::path& file, const std::filesystem::path& outputFolder, Verbosity verbosity);

/// `pulsereel make --list`: the built-in templates by category, the themes and the
/// transitions, one per line with its id, name and whether it is free. Returns 0,
/// or 1 with a message when the content cannot be read.
int ListContent(std::FILE* out);

/// The options of the demo that `pulsereel` makes when run without arguments:
/// built-in material only, into the current folder.
MakeOptions DemoOptions();

}  // namespace pulsereel
