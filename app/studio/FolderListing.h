#pragma once
// What a picker shows of a folder: its sub-folders and the files of the kinds it
// takes, each sorted by name, hidden entries left out, and no more than a person
// could scroll through, so a huge folder cannot stall the window.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pulsereel {

/// The files the gallery takes as photos and the song picker as songs, lower case with the dot.
inline constexpr std::string_view kPhotoExtensions[] = {".jpg", ".jpeg", ".png", ".webp", ".heic", ".heif"};
inline constexpr std::string_view kSongExtensions[] = {".mp3", ".m4a", ".aac", ".ogg", ".oga", ".opus", ".flac", ".wav"};

/// Whether `file`'s extension, in any case, is one of `extensions`.
bool HasExtension(const std::filesystem::path& file, std::span<const std::string_view> extensions);

struct FolderListing {
    /// Entries listed at most, folders and files together.
    static constexpr std::size_t kMaxEntries = 2000;

    std::filesystem::path folder;
    std::vector<std::filesystem::path> folders;
    std::vector<std::filesystem::path> files;
    bool cut = false;    ///< the folder held more than kMaxEntries
    std::string error;   ///< why the folder could not be read; empty when it could

    /// Lists `folder`; `extensions` are lower case with the dot (".jpg").
    static FolderListing Read(const std::filesystem::path& folder, std::span<const std::string_view> extensions);
};

/// The folder a user's XDG folder variable names (XDG_PICTURES_DIR, XDG_MUSIC_DIR), else
/// ~/`fallback`, else the home folder; the first that exists.
std::filesystem::path UserFolder(const char* variable, const char* fallback);

}  // namespace pulsereel
