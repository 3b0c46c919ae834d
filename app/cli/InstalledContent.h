#pragma once
// Where an installed program finds its content: beside itself, under
// ../share/pulsereel/content, whatever folder it is run from. PULSEREEL_CONTENT
// still wins; a program run from its build tree keeps the content it was built with.

#include <filesystem>
#include <optional>

namespace pulsereel {

/// The content folder that belongs to the running program, if it is installed.
std::optional<std::filesystem::path> InstalledContentFolder();
/// Points the assets at it when there is one and PULSEREEL_CONTENT is not set.
void UseInstalledContent();

}  // namespace pulsereel
