#pragma once
// Writing a file the host keeps (the store's files, a transcript, the settings) so
// that a reader never sees half of it: the bytes go to a hidden file beside it,
// readable by the user only, which is synced and then renamed.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace pulsereel {

/// Empty on success; otherwise why `file` could not be written. Leaves nothing on failure.
std::string WriteWhole(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
std::string WriteWhole(const std::filesystem::path& file, std::string_view text);

}  // namespace pulsereel
