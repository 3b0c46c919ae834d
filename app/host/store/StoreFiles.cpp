/*
 * Makes a folder with any missing parents, then gives its owner sole access, also when it existed
 * before; only the named folder's rights are changed.
 */
#include "app/host/store/StoreFiles.h"

namespace pulsereel::store {

std::string MakePrivateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error) std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    return error ? folder.string() + ": " + error.message() : std::string();
}

}  // namespace pulsereel::store
