/*
 * Builds scene objects and carries activation and scene changes down the hierarchy. The engine's
 * store owns each object and the object owns its components, while scenes hold plain pointers and
 * callers get Handles. Attaching a component sets its back pointers and then hands it to the
 * engine, which may run Awake at once.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace pulsereel {

GameObject::GameObject(std::string objectName, Scene& scene) : scene_(&scene) { name = std::move(objectName); }

GameObject::~GameObject() = default;

Handle<GameObject> GameObject::Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    Engine& engine = Engine::Current();
    Scene& scene = parent != nullptr ? parent->gameObject().scene() : engine.scenes().ActiveScene();
    Handle<GameObject> created = CreateInScene(scene, std::move(name), std::move(transform));
    if (parent != nullptr) created->transform().SetParent(parent, false);
    return created;
}

// The transform must be the first component, because DestroyGameObjectNow treats index 0 as the
// transform.
Handle<GameObject> GameObject::CreateInScene(Scene& scene, std::string name, std::unique_ptr<Transform> transform) {
    Engine& engine = Engine::Current();
    GameObject& object = engine.AddGameObject(std::unique_ptr<GameObject>(new GameObject(std::move(name), scene)));
    if (!transform) transform = std::make_unique<Transform>();
    object.transform_ = transform.get();
    // typeid on a reference gives the dynamic type, so a class derived from Transform is looked up
    // as itself. It is read before the move below empties the pointer.
    const Transform& made = *transform;
    const std::type_info& transformType = typeid(made);
    object.components_.push_back(std::move(transform));
    object.AttachComponent(*object.transform_, FindComponentType(transformType));
    scene.roots_.push_back(&object);
    return Handle<GameObject>(&object);
}

// Finds active objects only; the first match in hierarchy order wins. "Canvas/Panel/Title" splits
// at the first slash: each root named "Canvas" is asked for "Panel/Title" until one has it active.
Handle<GameObject> GameObject::Find(std::string_view nameOrPath) {
    if (const auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        Handle<GameObject> found;
        Engine::Current().ForEachGameObject(
            [&](GameObject& object) {
                if (found || object.transform().parent() != nullptr || object.name != rootName) return;
                Handle<Transform> target = object.transform().Find(nameOrPath.substr(slash + 1));
                if (target && target->gameObject().activeInHierarchy()) found = &target->gameObject();
            },
            false);
        return found;
    }
    Handle<GameObject> found;
    Engine::Current().ForEachGameObject(
        [&](GameObject& object) {
            if (!found && object.name == nameOrPath) found = &object;
        },
        false);
    return found;
}

// Under an inactive parent only the flag changes; callbacks wait until the parent becomes active.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    HierarchyChanged();
}

void GameObject::HierarchyChanged() {
    const Transform* parent = transform_->parent();
    const bool nowActive = activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy());
    if (nowActive != activeInHierarchy_) {
        // Stored before the callbacks, because Awaken reads it to decide on OnEnable. Objects
        // change before their children, whose own state is computed from this one.
        activeInHierarchy_ = nowActive;
        Engine::Current().ActivationChanged(*this, nowActive);
    }
    // Copy: callbacks may reparent or destroy children.
    const std::vector<Transform*> children = transform_->children();
    for (Transform* child : children) {
        Handle<Transform> alive(child);
        // A child that a callback has moved to another parent is skipped.
        if (alive && alive->parent() == transform_) child->gameObject().HierarchyChanged();
    }
}

// The component must not be null, or typeid throws std::bad_typeid. The returned handle may
// already be empty if Awake destroyed the component.
Handle<Component> GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    const ComponentType* type = FindComponentType(typeid(*raw));
    const Handle<Component> added(raw);  // before Awake, which may destroy it
    components_.push_back(std::move(component));
    AttachComponent(*raw, type);
    return added;
}

void GameObject::AttachComponent(Component& component, const ComponentType* type) {
    // Needed before the engine is told, since OnComponentAttached asks the component for its
    // object.
    component.gameObject_ = this;
    component.type_ = type;
    Engine::Current().OnComponentAttached(component);
}

// Changes the scene pointer of the whole subtree only; the caller updates the scenes' root lists,
// as DontDestroyOnLoad does.
void GameObject::MoveToScene(Scene& scene) {
    scene_ = &scene;
    for (Transform* child : transform_->children()) child->gameObject().MoveToScene(scene);
}

}  // namespace pulsereel
