/*
 * Puts a read-only archive behind requests that load it, look prefabs up in it and finally let it
 * go. Opening builds the archive inside the request's lambda and wraps it; each later lookup works
 * on the archive directly. Release drops this object's reference before running the hooks.
 */
#include "engine/bundle/AssetBundle.h"

#include "engine/core/Log.h"

namespace pulsereel {

AssetBundleCreateRequest AssetBundle::LoadFromFileAsync(std::filesystem::path path, BundleLimits limits) {
    return AssetBundleCreateRequest([path = std::move(path), limits](std::stop_token stop, std::string& error) {
        std::shared_ptr<const BundleArchive> archive = BundleArchive::ReadFile(path, error, limits, stop);
        if (!archive) {
            Log::Warning("Asset bundle " + path.string() + " rejected: " + error);
            return std::shared_ptr<AssetBundle>();
        }
        return std::make_shared<AssetBundle>(std::move(archive));
    });
}

// The name is read through archive_, which is declared first and so already set, while the
// parameter has been moved from. The archive must not be null.
AssetBundle::AssetBundle(std::shared_ptr<const BundleArchive> archive)
    : archive_(std::move(archive)), name_(archive_->Manifest().name) {}

AssetBundleRequest AssetBundle::LoadAssetAsync(std::string prefabName) const {
    if (!archive_) {
        std::string error = "asset bundle \"" + name_ + "\" was released; cannot load \"" + prefabName + "\"";
        Log::Warning(error);
        return AssetBundleRequest::Completed(std::nullopt, std::move(error));
    }
    // The lambda holds its own reference to the archive, so Unload can reset archive_ while a
    // lookup is pending.
    return AssetBundleRequest([archive = archive_, prefabName = std::move(prefabName)](std::stop_token,
                                                                                       std::string& error) {
        std::optional<BundleEntry> prefab = archive->Prefab(prefabName);
        if (!prefab) {
            error = "asset bundle \"" + archive->Manifest().name + "\" has no prefab \"" + prefabName + "\"";
            Log::Warning(error);
        }
        return prefab;
    });
}

std::vector<BundleEntry> AssetBundle::MaterialEntries() const {
    return archive_ ? archive_->Materials() : std::vector<BundleEntry>{};
}

void AssetBundle::AddUnloadHook(UnloadHook hook) { unloadHooks_.push_back(std::move(hook)); }

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (unloaded_) return;
    unloaded_ = true;
    unloadedAllObjects_ = unloadAllLoadedObjects;
    archive_.reset();
    // Moving the hooks to a local keeps the loop valid if a hook calls AddUnloadHook.
    std::vector<UnloadHook> hooks = std::move(unloadHooks_);
    unloadHooks_.clear();
    for (const UnloadHook& hook : hooks) hook(unloadAllLoadedObjects);
}

}  // namespace pulsereel
