/*
 * Keeps one process-wide table of loaders, cached assets and the paths they came from, and turns
 * content paths into shared assets. A strict load and a resource lookup both check the path, pick
 * the loader by type and end in LoadFile, which fills the cache. The strict way throws DataError
 * where the lookup returns null. Cache and paths are filled and cleared together.
 */
#include "engine/data/Assets.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"

namespace pulsereel {
namespace {

struct AssetDatabase {
    std::filesystem::path root;
    // For each asset type, the extensions it accepts and its loader; FindResource tries the
    // extensions in this order.
    std::map<std::type_index, std::pair<std::vector<std::string>, Assets::Loader>> loaders;
    // The type is part of the key, so one file loaded as two types gives two assets.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    // Keyed by address. The cache entry made with it keeps the asset alive, so the address can't
    // be reused while it is listed here.
    std::map<const void*, std::string> paths;

    AssetDatabase() {
        const char* override = std::getenv("PULSEREEL_CONTENT");
        root = override != nullptr && *override != '\0' ? override : PULSEREEL_CONTENT_DIR;
        loaders.emplace(std::type_index(typeid(TextAsset)),
                        std::pair{std::vector<std::string>{".txt", ".json"}, [](const std::filesystem::path& file) {
                                      std::ifstream in(file, std::ios::binary);
                                      std::ostringstream text;
                                      text << in.rdbuf();
                                      // Catches a file that did not open. An empty file sets the
                                      // fail bit on text, not on in, and loads as an empty string.
                                      if (!in) throw DataError("cannot read " + file.string());
                                      return std::static_pointer_cast<void>(std::make_shared<TextAsset>(TextAsset{text.str()}));
                                  }});
    }
};

// Assets are loaded on the main thread; loaders themselves may use workers.
AssetDatabase& Database() {
    static AssetDatabase database;
    return database;
}

/// Content paths are relative and stay inside the content folder.
bool IsSafeContentPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    // Compares whole path parts: "a/../b.txt" is refused, "a..b.txt" is accepted.
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}

std::shared_ptr<void> LoadFile(const std::type_info& type, const std::filesystem::path& file, const std::string& key) {
    AssetDatabase& db = Database();
    const auto cacheKey = std::pair{std::type_index(type), key};
    if (auto it = db.cache.find(cacheKey); it != db.cache.end()) return it->second;
    // Used unchecked below: both callers have already found a loader for this type.
    const auto loader = db.loaders.find(type);
    std::shared_ptr<void> asset;
    try {
        asset = loader->second.second(file);
    } catch (const DataError&) {
        // A DataError keeps the loader's own wording; other exceptions become one, with the
        // content path in front.
        throw;
    } catch (const std::exception& error) {
        throw DataError(key + ": " + error.what());
    }
    if (!asset) throw DataError(key + ": could not be loaded");
    db.cache[cacheKey] = asset;
    db.paths[asset.get()] = key;
    return asset;
}

}  // namespace

std::filesystem::path Assets::ContentRoot() { return Database().root; }
void Assets::SetContentRoot(std::filesystem::path root) {
    // Cache keys are relative to the root, so entries from the old folder would otherwise answer
    // for the new one.
    Database().root = std::move(root);
    ClearCache();
}

void Assets::Register(const std::type_info& type, std::vector<std::string> extensions, Loader load) {
    // Registering a type again replaces its extensions and loader; assets already cached stay.
    Database().loaders[std::type_index(type)] = {std::move(extensions), std::move(load)};
}

std::shared_ptr<void> Assets::LoadAny(const std::type_info& type, std::string_view path) {
    AssetDatabase& db = Database();
    const std::string key(path);
    if (!IsSafeContentPath(path)) throw DataError("'" + key + "' is not a path inside the content folder");
    const auto loader = db.loaders.find(type);
    if (loader == db.loaders.end()) throw DataError(key + ": no loader for " + ReadableTypeName(type) + " assets");
    const std::filesystem::path file = db.root / key;
    const std::string extension = file.extension().string();
    const auto& extensions = loader->second.first;
    // The comparison is exact, including case: ".TXT" does not match ".txt".
    if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
        throw DataError(key + ": not a " + ReadableTypeName(type) + " file");
    if (!std::filesystem::is_regular_file(file)) throw DataError(key + ": no such file in " + db.root.string());
    return LoadFile(type, file, key);
}

std::shared_ptr<void> Assets::FindResource(const std::type_info& type, std::string_view path) {
    AssetDatabase& db = Database();
    const auto loader = db.loaders.find(type);
    if (loader == db.loaders.end() || !IsSafeContentPath(path)) return nullptr;
    // For a TextAsset "Notes/Intro" this tries resources/Notes/Intro.txt, then Intro.json. The
    // first existing file decides: if it fails to load, the result is null and later extensions
    // are not tried.
    for (const std::string& extension : loader->second.first) {
        const std::string key = "resources/" + std::string(path) + extension;
        const std::filesystem::path file = db.root / key;
        if (!std::filesystem::is_regular_file(file)) continue;
        try {
            return LoadFile(type, file, key);
        } catch (const std::exception& error) {
            Log::Warning(std::string("Resource ") + key + " unusable: " + error.what());
            return nullptr;
        }
    }
    return nullptr;
}

std::string Assets::PathOf(const void* asset) {
    const auto& paths = Database().paths;
    const auto it = paths.find(asset);
    return it == paths.end() ? std::string() : it->second;
}

void Assets::ClearCache() {
    // Assets still held elsewhere live on, but PathOf then returns "" for them.
    Database().cache.clear();
    Database().paths.clear();
}

}  // namespace pulsereel
