#pragma once
// Reads a whole local file into memory, with a size cap and an error text that
// names the file and the reason.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pulsereel {

/// Largest file read whole: above any photo (a 100 MP PNG is about 400 MB at worst),
/// catalogue or text the product handles; a bigger file is refused, not allocated.
inline constexpr std::uintmax_t kMaxFileBytes = 512u << 20;

struct FileBytes {
    std::vector<std::uint8_t> bytes;  ///< the file's contents on success
    std::string error;                ///< set on failure
};

FileBytes ReadFileBytes(const std::filesystem::path& path);

}  // namespace pulsereel
