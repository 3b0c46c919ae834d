/*
 * Turns plain bundles and pictures into the folder tree a web server hands out, and keeps the
 * store's keys as hex text files. BuildStoreTree needs keys already filled by LoadOrMakeKeys; it
 * seals the bundles, copies the pictures and writes the catalogue last, when the files it names
 * are in place. The file helpers throw on an error: BuildStoreTree lets that through to its
 * caller, while LoadOrMakeKeys catches it around its reads and returns the text.
 */
#include "app/host/store/StoreBuilder.h"

#include <stdexcept>

#include "app/host/store/StoreFiles.h"
#include "engine/media/FileBytes.h"

namespace pulsereel::store {
namespace {

std::vector<std::uint8_t> ReadSourceFile(const std::filesystem::path& path) {
    FileBytes file = ReadFileBytes(path);
    if (!file.error.empty()) throw std::runtime_error(file.error);
    return std::move(file.bytes);
}

/// A file of the tree, readable by the web server that serves it.
void WriteTreeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::create_directories(path.parent_path());
    if (std::string error = WriteWhole(path, bytes); !error.empty()) throw std::runtime_error(error);
    using std::filesystem::perms;
    // Sets the mode outright, whatever the write left, because the server may run as a different
    // user.
    std::filesystem::permissions(path, perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
}

// Takes off the newline LoadOrMakeKeys writes after each key, since KeyFromHex refuses a text with
// anything behind the digits.
std::string TrimmedKeyText(std::vector<std::uint8_t> bytes) {
    std::string text(bytes.begin(), bytes.end());
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace

std::string LoadOrMakeKeys(const std::filesystem::path& folder, StoreKeys& keys) {
    const auto file = [&](const char* name) { return folder / name; };
    std::error_code ignored;
    // The secret key's file alone decides. If it is there, the other two must be readable as well;
    // if not, a whole new set is made, and bundles sealed with earlier keys do not open with it.
    if (!std::filesystem::exists(file("store.secret"), ignored)) {
        MakeKeys(keys.publicKey, keys.secretKey, keys.contentKey);
        if (std::string error = MakePrivateFolder(folder); !error.empty()) return error;
        for (const auto& [name, text] : {std::pair{"store.public", KeyToHex(keys.publicKey)},
                                         {"store.secret", KeyToHex(keys.secretKey)},
                                         {"content.key", KeyToHex(keys.contentKey)}})
            if (std::string error = WriteWhole(file(name), text + "\n"); !error.empty()) return error;
        return {};
    }
    try {
        // The size of each array sets the length wanted: 64 digits for the public and content
        // keys, 128 for the secret one.
        if (!KeyFromHex(TrimmedKeyText(ReadSourceFile(file("store.public"))), keys.publicKey) ||
            !KeyFromHex(TrimmedKeyText(ReadSourceFile(file("store.secret"))), keys.secretKey) ||
            !KeyFromHex(TrimmedKeyText(ReadSourceFile(file("content.key"))), keys.contentKey))
            return folder.string() + ": the key files do not hold keys";
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

StoreCatalogue BuildStoreTree(const std::vector<SourceCategory>& source, const StoreKeys& keys,
                              const std::filesystem::path& root) {
    StoreCatalogue catalogue;
    for (std::size_t c = 0; c < source.size(); ++c) {
        const SourceCategory& from = source[c];
        // Numbered by position, so categories whose icons share a file name do not collide: the
        // second one's "star.png" becomes "icons/category-1.png". The extension is kept because
        // the catalogue check goes by it.
        StoreCategory category{from.name, "icons/category-" + std::to_string(c) + from.iconFile.extension().string(), {}};
        WriteTreeFile(root / category.icon, ReadSourceFile(from.iconFile));
        for (const SourceTemplate& item : from.templates) {
            WriteTreeFile(root / item.entry.bundle, Seal(ReadSourceFile(item.bundleFile), item.entry.id, keys.secretKey, keys.contentKey));
            WriteTreeFile(root / item.entry.thumbnail, ReadSourceFile(item.thumbnailFile));
            category.templates.push_back(item.entry);
        }
        catalogue.categories.push_back(std::move(category));
    }
    const std::string text = WriteStoreCatalogue(catalogue);
    // Reads its own text back, so a doubled id or a picture with an unknown extension throws
    // before catalogue.json is written. The sealed bundles and pictures are on disk by then.
    if (ParsedCatalogue check = ParseStoreCatalogue(text); !check.error.empty()) throw std::runtime_error(check.error);
    WriteTreeFile(root / "catalogue.json", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return catalogue;
}

}  // namespace pulsereel::store
