/*
 * Finds the content folder from the running program's own location and hands it to Assets, unless
 * the environment has already chosen one.
 */
#include "app/cli/InstalledContent.h"

#include <cstdlib>

#include "engine/data/Assets.h"

namespace pulsereel {

std::optional<std::filesystem::path> InstalledContentFolder() {
    std::error_code error;
    // The canonical path has its symbolic links resolved, so a program started through a link
    // elsewhere still finds its own content.
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    if (error) return std::nullopt;
    // The first parent drops the program's name, the second its folder: /usr/bin/pulsereel gives
    // /usr/share/pulsereel/content.
    const std::filesystem::path content = program.parent_path().parent_path() / "share" / "pulsereel" / "content";
    if (!std::filesystem::is_directory(content / "scenes", error)) return std::nullopt;
    return content;
}

void UseInstalledContent() {
    // A variable set to an empty string counts as not set, so the installed folder is still looked
    // for.
    if (const char* chosen = std::getenv("PULSEREEL_CONTENT"); chosen != nullptr && *chosen != '\0') return;
    if (const auto content = InstalledContentFolder()) Assets::SetContentRoot(*content);
}

}  // namespace pulsereel
