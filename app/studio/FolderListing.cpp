/*
 * Lists a folder in one pass over its entries, capping the result and sorting it afterwards, and
 * resolves a user's folder from the environment. File-system failures are taken as error codes: a
 * folder that cannot be opened gives an empty listing with the reason.
 */
#include "app/studio/FolderListing.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace pulsereel {
namespace {

std::string LowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can give for non-ASCII bytes.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

// Lowers only the file's side, so an entry such as ".JPG" in `extensions` would never match.
bool HasExtension(const std::filesystem::path& file, std::span<const std::string_view> extensions) {
    return std::find(extensions.begin(), extensions.end(), LowerExtension(file)) != extensions.end();
}

FolderListing FolderListing::Read(const std::filesystem::path& folder, std::span<const std::string_view> extensions) {
    FolderListing listing;
    listing.folder = folder;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, std::filesystem::directory_options::skip_permission_denied, error);
    if (error) {
        listing.error = error.message();
        return listing;
    }
    for (const auto end = std::filesystem::directory_iterator(); entries != end; entries.increment(error)) {
        if (error) break;
        const std::filesystem::path& path = entries->path();
        if (path.filename().string().starts_with('.')) continue;
        // Checked before adding, so both lists together stop at 2000. Iteration order is
        // unspecified: a cut listing holds the entries met first, not the first by name.
        if (listing.folders.size() + listing.files.size() >= kMaxEntries) {
            listing.cut = true;
            break;
        }
        std::error_code kind;
        if (entries->is_directory(kind)) {
            listing.folders.push_back(path);
        } else if (entries->is_regular_file(kind) && HasExtension(path, extensions)) {
            listing.files.push_back(path);
        }
    }
    std::sort(listing.folders.begin(), listing.folders.end());
    std::sort(listing.files.begin(), listing.files.end());
    return listing;
}

std::filesystem::path UserFolder(const char* variable, const char* fallback) {
    std::error_code error;
    // An empty variable counts as unset. With XDG_MUSIC_DIR unset, HOME=/home/u and fallback
    // "Music", the result is /home/u/Music if that is a directory, else /home/u.
    if (const char* named = std::getenv(variable); named != nullptr && *named != '\0' && std::filesystem::is_directory(named, error))
        return named;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return std::filesystem::current_path(error);
    const std::filesystem::path usual = std::filesystem::path(home) / fallback;
    return std::filesystem::is_directory(usual, error) ? usual : std::filesystem::path(home);
}

}  // namespace pulsereel
