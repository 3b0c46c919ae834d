/*
 * Builds an ObjectTemplate from a bundle entry while being polled; the outcome, good or bad, is
 * settled once and then remembered.
 */
#include "engine/data/BundleTemplates.h"

#include "engine/core/Log.h"
#include "engine/data/ObjectFile.h"

namespace pulsereel {

// bytes_ reads bundle_, so bundle_ must stay declared before it.
BundleTemplateRequest::BundleTemplateRequest(std::shared_ptr<AssetBundle> bundle, std::string prefabName)
    : bundle_(std::move(bundle)), bytes_(bundle_->LoadAssetAsync(std::move(prefabName))) {}

bool BundleTemplateRequest::isDone() {
    if (done_) return true;
    if (!bytes_.isDone()) return false;
    // Set before parsing, so a refused prefab is not parsed again.
    done_ = true;
    const std::optional<BundleEntry>& entry = bytes_.result();
    if (!entry) return true;
    const std::string origin = bundle_->Name() + ":" + entry->path;
    try {
        asset_ = std::make_shared<ObjectTemplate>(ParseObjectFile(entry->bytes, origin), entry->name, origin);
    } catch (const DataError& error) {
        Log::Warning(std::string("Bundle prefab refused: ") + error.what());
        return true;
    }
    // The weak pointer keeps the hook from prolonging the template's life.
    bundle_->AddUnloadHook([weak = std::weak_ptr<ObjectTemplate>(asset_)](bool unloadAllLoadedObjects) {
        if (auto asset = weak.lock(); asset && unloadAllLoadedObjects) asset->Unload();
    });
    return true;
}

}  // namespace pulsereel
