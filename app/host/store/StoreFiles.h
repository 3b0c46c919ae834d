#pragma once
// The template store's files in the user's data folder. Every file appears under
// its final name only when whole: it is written under a temporary name, synced,
// then renamed. The folders are the user's alone.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace pulsereel::store {

/// Empty on success; otherwise why `path` could not be written. Leaves nothing on failure.
std::string WriteWhole(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
std::string WriteWhole(const std::filesystem::path& path, const std::string& text);
/// Empty on success; makes `folder` and its parents, readable by the user only.
std::string MakePrivateFolder(const std::filesystem::path& folder);

}  // namespace pulsereel::store
