#pragma once
// Six different 12-megapixel photos compressed like a phone camera's, written
// once into the temporary folder and kept there, so a later run's peak memory
// is the editor's alone.

#include <string>

namespace pulsereel::bench {

/// The six paths joined by "?", as the host sends a several-photo selection.
std::string SixPhonePhotoPaths();

}  // namespace pulsereel::bench
