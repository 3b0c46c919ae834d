#pragma once
// The template store's files in the user's data folder. Every file appears under
// its final name only when whole (WriteWhole); the folders are the user's alone.

#include <filesystem>
#include <string>

#include "app/host/WholeFile.h"

namespace pulsereel::store {

/// Empty on success; makes `folder` and its parents, readable by the user only.
std::string MakePrivateFolder(const std::filesystem::path& folder);

}  // namespace pulsereel::store
