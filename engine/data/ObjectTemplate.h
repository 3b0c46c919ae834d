#pragma once
// Object templates (prefabs): an object tree kept out of every scene, from which
// copies are made. A template is an asset (".prefab" files under content/, or a
// prefab inside an asset bundle); its objects live in the engine's dormant
// template scene, where nothing wakes or runs.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class ObjectTemplate {
public:
    /// Builds the template now; throws DataError when the document is not a prefab
    /// with exactly one root object.
    /// `origin` names the document in error messages (default: the template's name);
    /// `resolveAsset` finds the assets it names before the content folder does.
    ObjectTemplate(nlohmann::json document, std::string name, std::string origin = {}, AssetResolver resolveAsset = {});
    ~ObjectTemplate();
    ObjectTemplate(const ObjectTemplate&) = delete;
    ObjectTemplate& operator=(const ObjectTemplate&) = delete;

    const std::string& name() const { return name_; }
    /// The template's root object; rebuilt from the document if an earlier engine
    /// (a previous test, say) held it. Throws NullReferenceError once unloaded.
    GameObject& Root();
    /// Ends the template's objects for good (its bundle was released with its objects).
    void Unload();
    bool unloaded() const { return unloaded_; }

private:
    void Build();

    nlohmann::json document_;
    std::string name_;
    std::string origin_;
    AssetResolver resolveAsset_;
    Handle<GameObject> root_;
    bool unloaded_ = false;
};

using ObjectTemplatePtr = std::shared_ptr<ObjectTemplate>;

/// Copies an object tree into the active scene: the copy's root at the given
/// world position and rotation, then made a child of `parent` (kept in place).
/// References inside the copied tree point to the copies, references outside it
/// stay. Every object exists, with every field copied, before the first Awake;
/// Start runs on the copies' first frame.
Handle<GameObject> Instantiate(GameObject& original, Vector3 position = {}, Quaternion rotation = Quaternion::Identity(),
                               Transform* parent = nullptr);
Handle<GameObject> Instantiate(ObjectTemplate& original, Vector3 position = {},
                               Quaternion rotation = Quaternion::Identity(), Transform* parent = nullptr);

}  // namespace pulsereel
