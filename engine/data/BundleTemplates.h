#pragma once
// Object templates from asset bundles. The bundle hands out a prefab's bytes
// from its worker; the template is built from them on the main thread, in the
// frame the request is seen done. Releasing the bundle with its objects ends
// the templates built from it (copies already in a scene stay); releasing it
// without keeps them usable.

#include <memory>
#include <string>

#include "engine/bundle/AssetBundle.h"
#include "engine/data/ObjectTemplate.h"

namespace pulsereel {

class BundleTemplateRequest {
public:
    BundleTemplateRequest(std::shared_ptr<AssetBundle> bundle, std::string prefabName);

    /// Polled once a frame; builds the template on the first poll after the bytes arrived.
    bool isDone();
    /// The template; null when the bundle has no such prefab or it is not a valid one (logged).
    const ObjectTemplatePtr& asset() const { return asset_; }

private:
    std::shared_ptr<AssetBundle> bundle_;
    AssetBundleRequest bytes_;
    ObjectTemplatePtr asset_;
    bool done_ = false;
};

}  // namespace pulsereel
