#pragma once
// A scene object: a name, an active flag, a layer, a transform and the
// components added to it. Objects belong to a scene; code holds them through
// Handle<GameObject>.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace pulsereel {

class Scene;

class GameObject final : public Object {
public:
    /// A new active root object in the active scene (or under `parent`). `transform`
    /// is the object's transform when it must be a derived kind (an interface
    /// rectangle); null makes a plain Transform.
    static Handle<GameObject> Create(std::string name = "GameObject", Transform* parent = nullptr,
                                     std::unique_ptr<Transform> transform = nullptr);
    /// A new active root object in the given scene.
    static Handle<GameObject> CreateInScene(Scene& scene, std::string name, std::unique_ptr<Transform> transform = nullptr);
    /// The first active object, in hierarchy order over the loaded scenes, with this
    /// name; "a/b" names a path from a root. Null when there is none.
    static Handle<GameObject> Find(std::string_view nameOrPath);

    ~GameObject() override;

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    int layer = 0;  ///< 0..31, for camera culling

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activation calls Awake (first time) and OnEnable down the hierarchy;
    /// deactivation calls OnDisable and ends the routines of every component below.
    void SetActive(bool active);

    /// Adds a component; on an active object its Awake and OnEnable run before this
    /// returns (and it may destroy itself there, so the handle can be null).
    template <class T>
        requires std::derived_from<T, Component>
    Handle<T> AddComponent();
    /// Adds a component made elsewhere (loaders, copies); the same lifecycle as AddComponent.
    Handle<Component> AddComponent(std::unique_ptr<Component> component);

    template <class T>
    Handle<T> GetComponent() const;
    template <class T>
    std::vector<Handle<T>> GetComponents() const;
    /// Depth first from this object; inactive objects only when asked.
    template <class T>
    Handle<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Handle<T> GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    GameObject(std::string name, Scene& scene);

    void AttachComponent(Component& component, const ComponentType* type);
    /// Moves this object and everything below it to another scene.
    void MoveToScene(Scene& scene);
    /// Recomputes activeInHierarchy after a parent change and delivers the change.
    void HierarchyChanged();
    /// Depth first; `visit` returns false to stop. Returns false once stopped.
    template <class T, class Visit>
    bool VisitComponentsInChildren(bool includeInactive, Visit& visit) const;

    Scene* scene_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    std::size_t storeSlot_ = 0;
};

/// The registered type of T, or null (defined in ComponentType.cpp).
const ComponentType* FindComponentType(const std::type_info& type);

template <class T>
    requires std::derived_from<T, Component>
Handle<T> GameObject::AddComponent() {
    auto component = std::make_unique<T>();
    T* raw = component.get();
    const Handle<T> added(raw);  // before Awake, which may destroy it
    components_.push_back(std::move(component));
    AttachComponent(*raw, FindComponentType(typeid(T)));
    return added;
}

template <class T>
Handle<T> GameObject::GetComponent() const {
    for (const auto& component : components_)
        if (auto* match = dynamic_cast<T*>(component.get())) return Handle<T>(match);
    return nullptr;
}

template <class T>
std::vector<Handle<T>> GameObject::GetComponents() const {
    std::vector<Handle<T>> found;
    for (const auto& component : components_)
        if (auto* match = dynamic_cast<T*>(component.get())) found.emplace_back(match);
    return found;
}

template <class T, class Visit>
bool GameObject::VisitComponentsInChildren(bool includeInactive, Visit& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    for (const auto& component : components_)
        if (auto* match = dynamic_cast<T*>(component.get()))
            if (!visit(*match)) return false;
    for (Transform* child : transform_->children())
        if (!child->gameObject().VisitComponentsInChildren<T>(includeInactive, visit)) return false;
    return true;
}

template <class T>
Handle<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    Handle<T> found;
    auto take = [&](T& match) {
        found = Handle<T>(&match);
        return false;
    };
    VisitComponentsInChildren<T>(includeInactive, take);
    return found;
}

template <class T>
std::vector<Handle<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Handle<T>> found;
    auto collect = [&](T& match) {
        found.emplace_back(&match);
        return true;
    };
    VisitComponentsInChildren<T>(includeInactive, collect);
    return found;
}

template <class T>
Handle<T> GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t != nullptr; t = t->parent())
        if (Handle<T> found = t->gameObject().GetComponent<T>()) return found;
    return nullptr;
}

template <class T>
Handle<T> Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
Handle<T> Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace pulsereel
