/*
 * Turns a bundle's bytes into materials, textures, sprites and templates, keeping the first three
 * in maps by entry path so that later requests share one object. Find is the meeting point:
 * material parsing and template building both resolve references through it, and it makes what is
 * not there yet. A template request polls for the prefab's bytes, then parses them and ties the
 * result to the bundle's release.
 */
#include "engine/bundle/BundleAssets.h"

#include "engine/core/Log.h"
#include "engine/data/ObjectFile.h"
#include "engine/media/ImageDecoder.h"
#include "engine/render/MaterialFile.h"

namespace pulsereel {

BundleAssets::BundleAssets(std::shared_ptr<AssetBundle> bundle) : bundle_(std::move(bundle)) {}

const std::vector<std::shared_ptr<Material>>& BundleAssets::Materials() {
    if (materialsMade_) return materials_;
    // Set before the loop because parsing a material can come back here through Find. The nested
    // call then returns the materials made so far instead of recursing without end.
    materialsMade_ = true;
    LoadContext context;
    context.resolveAsset = [this](const std::type_info& type, const std::string& path) { return Find(type, path); };
    for (const BundleEntry& entry : bundle_->MaterialEntries()) {
        const std::string origin = bundle_->Name() + ":" + entry.path;
        try {
            auto material = ParseMaterial(ParseObjectFile(entry.bytes, origin), entry.name, origin, context);
            materialsByPath_[entry.path] = material;
            materials_.push_back(std::move(material));
        } catch (const DataError& error) {
            Log::Warning(std::string("Bundle material refused: ") + error.what());
        }
    }
    return materials_;
}

// Only successes are stored, so a picture that fails to decode is tried and logged again on the
// next request. Stored textures are still found after the bundle is released.
std::shared_ptr<Texture> BundleAssets::FindTexture(const std::string& path) {
    if (auto found = textures_.find(path); found != textures_.end()) return found->second;
    const auto& archive = bundle_->Archive();
    const std::string* bytes = archive ? archive->Entry(path) : nullptr;
    if (bytes == nullptr) return nullptr;
    DecodedImage decoded = DecodeImage({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    if (!decoded.texture) {
        Log::Warning("Bundle picture " + bundle_->Name() + ":" + path + " refused: " + decoded.error);
        return nullptr;
    }
    decoded.texture->name = path;
    return textures_[path] = decoded.texture;
}

// The type must match exactly. The result has lost its type, so the caller must cast it back to
// the one it asked for.
std::shared_ptr<void> BundleAssets::Find(const std::type_info& type, const std::string& path) {
    if (type == typeid(Material)) {
        Materials();
        const auto found = materialsByPath_.find(path);
        return found != materialsByPath_.end() ? found->second : nullptr;
    }
    if (type == typeid(Texture)) return FindTexture(path);
    if (type == typeid(Sprite)) {
        if (auto found = sprites_.find(path); found != sprites_.end()) return found->second;
        std::shared_ptr<Texture> texture = FindTexture(path);
        if (!texture) return nullptr;
        return sprites_[path] = std::make_shared<Sprite>(Sprite::FromTexture(texture));
    }
    return nullptr;
}

// Needs this object to be owned by a shared_ptr already; shared_from_this throws otherwise.
BundleTemplateRequest BundleAssets::LoadTemplateAsync(std::string prefabName) {
    return BundleTemplateRequest(shared_from_this(), std::move(prefabName));
}

BundleTemplateRequest::BundleTemplateRequest(std::shared_ptr<BundleAssets> assets, std::string prefabName)
    : assets_(std::move(assets)), bytes_(assets_->bundle()->LoadAssetAsync(std::move(prefabName))) {}

bool BundleTemplateRequest::isDone() {
    if (done_) return true;
    if (!bytes_.isDone()) return false;
    // Set before parsing, so a missing or refused prefab also ends the request and is not parsed
    // again on the next poll.
    done_ = true;
    const std::optional<BundleEntry>& entry = bytes_.result();
    if (!entry) return true;
    const std::string origin = assets_->bundle()->Name() + ":" + entry->path;
    // Holds a shared reference, so the assets live as long as the resolver does.
    AssetResolver resolve = [assets = assets_](const std::type_info& type, const std::string& path) {
        return assets->Find(type, path);
    };
    try {
        asset_ = std::make_shared<ObjectTemplate>(ParseObjectFile(entry->bytes, origin), entry->name, origin, std::move(resolve));
    } catch (const DataError& error) {
        Log::Warning(std::string("Bundle prefab refused: ") + error.what());
        return true;
    }
    // A weak reference keeps the hook from prolonging the template's life; one already gone is
    // skipped.
    assets_->bundle()->AddUnloadHook([weak = std::weak_ptr<ObjectTemplate>(asset_)](bool unloadAllLoadedObjects) {
        if (auto asset = weak.lock(); asset && unloadAllLoadedObjects) asset->Unload();
    });
    return true;
}

}  // namespace pulsereel
