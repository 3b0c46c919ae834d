#pragma once
// An open asset bundle as scene code uses it: opened from a local file on a
// worker thread, prefabs loaded by name on a worker thread, materials listed
// in the bundle's order, and released either keeping or destroying the
// objects made from it. It hands out bytes; turning them into object
// templates and materials is the asset loader's job. Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AsyncRequest.h"
#include "engine/bundle/BundleArchive.h"

namespace pulsereel {

class AssetBundle;
/// Completes with the open bundle, or null and an error text.
using AssetBundleCreateRequest = AsyncRequest<std::shared_ptr<AssetBundle>>;
/// Completes with the named prefab's bytes, or none.
using AssetBundleRequest = AsyncRequest<std::optional<BundleEntry>>;

class AssetBundle {
public:
    /// Called once on release with the flag Unload was given.
    using UnloadHook = std::function<void(bool unloadAllLoadedObjects)>;

    /// Reads and validates the file on a worker thread. A rejected file ends
    /// the request with null, the reason in its error and a warning in the log.
    static AssetBundleCreateRequest LoadFromFileAsync(std::filesystem::path path, BundleLimits limits = {});

    explicit AssetBundle(std::shared_ptr<const BundleArchive> archive);

    const std::string& Name() const { return name_; }
    /// Looks the prefab up on a worker thread; none (and a log line) when the
    /// bundle has no prefab of that name or was released. A request already
    /// pending when the bundle is released still completes.
    AssetBundleRequest LoadAssetAsync(std::string prefabName) const;
    /// Every material in the bundle's order; empty once released.
    std::vector<BundleEntry> MaterialEntries() const;
    /// The validated contents (textures and other entries by path); null once released.
    const std::shared_ptr<const BundleArchive>& Archive() const { return archive_; }

    /// The loader registers here what must happen to the objects it made from
    /// this bundle: destroyed when the flag is true, kept otherwise.
    void AddUnloadHook(UnloadHook hook);
    /// Frees the contents and runs the hooks in the order added. Later calls do nothing.
    void Unload(bool unloadAllLoadedObjects);
    bool IsUnloaded() const { return unloaded_; }
    /// The flag of the Unload that released the bundle; false while open.
    bool UnloadedAllObjects() const { return unloadedAllObjects_; }

private:
    std::shared_ptr<const BundleArchive> archive_;
    std::string name_;
    std::vector<UnloadHook> unloadHooks_;
    bool unloaded_ = false;
    bool unloadedAllObjects_ = false;
};

}  // namespace pulsereel
