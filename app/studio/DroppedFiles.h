#pragma once
// Files dropped onto the studio's window, sorted into what the host screens take:
// photos that decode, songs that play, and the rest refused with a reason the
// user can read. Read on the window's thread: a drop is a few files, checked once.

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace pulsereel {

struct DroppedFiles {
    std::vector<std::filesystem::path> photos;  ///< readable photos, in the order dropped
    std::vector<std::filesystem::path> songs;   ///< playable songs, in the order dropped
    std::vector<std::string> refused;           ///< one line per other file: its name and why

    static DroppedFiles Sort(std::span<const std::filesystem::path> files);
    /// What to tell the user when a screen takes none of the files: the first refusal, else `otherwise`.
    std::string Refusal(const std::string& otherwise) const { return refused.empty() ? otherwise : refused.front(); }
};

}  // namespace pulsereel
