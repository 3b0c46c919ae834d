#pragma once
// The assets of one open asset bundle as engine objects, made once and shared
// by every template loaded from it: its materials in the bundle's order (so a
// loader can remap their shaders) and its pictures. Prefabs in the bundle name
// them by entry path ("materials/Glow.mat", "textures/heart.png"); any other path
// is looked up in the app's content.
//
// A prefab's bytes are read on the bundle's worker; its template is built on the
// main thread in the frame the request is seen done. Releasing the bundle with
// its objects ends the templates built from it (copies already in a scene
// stay); releasing it without keeps them usable.

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace pulsereel {

class BundleAssets;

class BundleTemplateRequest {
public:
    BundleTemplateRequest(std::shared_ptr<BundleAssets> assets, std::string prefabName);

    /// Polled once a frame; builds the template on the first poll after the bytes arrived.
    bool isDone();
    /// The template; null when the bundle has no such prefab or it is not a valid one (logged).
    const ObjectTemplatePtr& asset() const { return asset_; }

private:
    std::shared_ptr<BundleAssets> assets_;
    AssetBundleRequest bytes_;
    ObjectTemplatePtr asset_;
    bool done_ = false;
};

class BundleAssets : public std::enable_shared_from_this<BundleAssets> {
public:
    explicit BundleAssets(std::shared_ptr<AssetBundle> bundle);

    const std::shared_ptr<AssetBundle>& bundle() const { return bundle_; }
    /// Every material of the bundle in its order (made on first use); one that is
    /// not a valid material is logged and left out.
    const std::vector<std::shared_ptr<Material>>& Materials();
    /// The bundle's asset of that type at that entry path, or null.
    std::shared_ptr<void> Find(const std::type_info& type, const std::string& path);
    BundleTemplateRequest LoadTemplateAsync(std::string prefabName);

private:
    std::shared_ptr<Texture> FindTexture(const std::string& path);

    std::shared_ptr<AssetBundle> bundle_;
    bool materialsMade_ = false;
    std::vector<std::shared_ptr<Material>> materials_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materialsByPath_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace pulsereel
