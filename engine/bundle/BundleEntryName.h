#pragma once
// The rule for entry paths inside a bundle: relative, '/'-separated, and unable
// to name anything outside the bundle once a caller joins it to a folder.

#include <string_view>

namespace pulsereel {

/// Why `path` is not an acceptable entry path, or nullptr when it is. Refused:
/// empty, longer than kMaxBundleNameBytes, absolute, a backslash, NUL or other
/// control character, an empty, "." or ".." segment.
const char* EntryPathProblem(std::string_view path);

}  // namespace pulsereel
