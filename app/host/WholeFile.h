#pragma once
// Writing a file the host keeps (a transcript, the settings) so that a reader never
// sees half of it: the bytes go to a hidden file beside it, which is then renamed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pulsereel {

/// Writes `bytes` to `file`, whole under its name or not at all; says why when it cannot.
std::optional<std::string> WriteWholeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace pulsereel
