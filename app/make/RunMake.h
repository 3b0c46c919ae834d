#pragma once
// Runs one export from the command line's options: builds the composition,
// loads the export screen with the desktop host attached, runs it offline and
// reports the result. Returns the program's exit status.

#include "app/cli/MakeOptions.h"
#include "app/cli/ProgressReporter.h"

namespace pulsereel {

/// `pulsereel make`: 0 with the finished file's path on standard output, else 1
/// with one message on standard error.
int RunMake(const MakeOptions& options, ProgressReporter& progress);

/// The options of the demo that `pulsereel` makes when run without arguments:
/// built-in material only, into the current folder.
MakeOptions DemoOptions();

}  // namespace pulsereel
