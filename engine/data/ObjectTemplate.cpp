/*
 * Keeps a prefab's object tree in the engine's template scene and makes live copies of it.
 * Construction and Root() both go through Build(), which turns the stored JSON document into
 * objects and holds only a handle to the root. Copying takes two passes: CopyTree creates each
 * object and registered component and records original and copy pairs in a CopyPlan, then
 * Instantiate copies the fields with references remapped through that plan. Placement, active
 * flags and parenting follow, all inside one awake batch.
 */
#include "engine/data/ObjectTemplate.h"

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/ObjectFile.h"

namespace pulsereel {

ObjectTemplate::ObjectTemplate(nlohmann::json document, std::string name, std::string origin, AssetResolver resolveAsset)
    : document_(std::move(document)),
      name_(std::move(name)),
      origin_(origin.empty() ? name_ : std::move(origin)),
      resolveAsset_(std::move(resolveAsset)) {
    Build();
}

// A template can outlive the engine that owned its objects, so they are destroyed only while an
// engine is current.
ObjectTemplate::~ObjectTemplate() {
    if (Engine::HasCurrent()) DestroyImmediate(root_);
}

void ObjectTemplate::Build() {
    std::vector<Handle<GameObject>> roots =
        BuildObjects(document_, Engine::Current().scenes().TemplateScene(), origin_, resolveAsset_);
    if (roots.size() != 1) {
        // When Build() throws out of the constructor, the destructor does not run, so the surplus
        // roots must be destroyed here or they would stay in the template scene.
        for (auto& root : roots) DestroyImmediate(root);
        throw DataError(origin_ + ": a prefab has exactly one root object, this one has " + std::to_string(roots.size()));
    }
    root_ = roots.front();
}

GameObject& ObjectTemplate::Root() {
    // Tested before the handle: after Unload() the root is gone too, and Build() would bring the
    // objects back.
    if (unloaded_) throw NullReferenceError("The object template " + name_ + " was unloaded with its bundle");
    if (!root_) Build();
    return *root_;
}

void ObjectTemplate::Unload() {
    unloaded_ = true;
    if (Engine::HasCurrent()) DestroyImmediate(root_);
}

namespace {

struct CopyPlan {
    // Keys are original objects, transforms and components; values are their copies.
    std::unordered_map<const Object*, Object*> remap;
    std::vector<std::pair<Component*, Component*>> components;  // original, copy
    std::vector<std::pair<GameObject*, GameObject*>> objects;
};

// Creates the tree parents first and leaves field values alone, because a field may refer to an
// object further down that has no copy yet. `parent` is null only for the root, which goes into
// `scene`.
GameObject& CopyTree(GameObject& original, Transform* parent, Scene& scene, CopyPlan& plan) {
    // The copy's transform is of the original's kind (a plain or an interface one).
    std::unique_ptr<Transform> transform;
    const Transform& originalTransform = original.transform();
    if (const ComponentType* kind = originalTransform.type(); kind != nullptr && typeid(originalTransform) != typeid(Transform))
        transform.reset(static_cast<Transform*>(kind->create().release()));
    Handle<GameObject> copy = parent != nullptr ? GameObject::Create(original.name, parent, std::move(transform))
                                                : GameObject::CreateInScene(scene, original.name, std::move(transform));
    copy->layer = original.layer;
    plan.remap[&original] = copy.Get();
    plan.remap[&original.transform()] = &copy->transform();
    plan.objects.emplace_back(&original, copy.Get());
    plan.components.emplace_back(&original.transform(), &copy->transform());
    // Slot 0 is the transform, which is already paired above.
    for (std::size_t i = 1; i < original.components().size(); ++i) {
        Component& component = *original.components()[i];
        const ComponentType* type = component.type();
        if (type == nullptr) {
            Log::Warning("'" + original.name + "': a " + ReadableTypeName(typeid(component)) +
                         " is not a registered type and is not copied");
            continue;
        }
        Handle<Component> added = copy->AddComponent(type->create());
        if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) static_cast<Behaviour&>(*added).SetEnabled(behaviour->enabled());
        plan.remap[&component] = added.Get();
        plan.components.emplace_back(&component, added.Get());
    }
    for (Transform* child : original.transform().children()) CopyTree(child->gameObject(), &copy->transform(), scene, plan);
    return *copy;
}

}  // namespace

Handle<GameObject> Instantiate(GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    RegisterEngineTypes();
    Engine& engine = Engine::Current();
    engine.BeginAwakeBatch();
    CopyPlan plan;
    GameObject& root = CopyTree(original, nullptr, engine.scenes().ActiveScene(), plan);
    const CopyContext context{&plan.remap};
    // Runs once the whole tree is in the remap, so references between siblings or back to a parent
    // resolve whatever their order.
    for (auto& [from, to] : plan.components)
        if (const ComponentType* type = from->type(); type != nullptr)
            if (const RecordType* fields = ComponentFields(*type))
                CopyRecord(*fields, ComponentAddress(*type, *to), ComponentAddress(*type, *from), context);
    // The root has no parent yet, so local values are world values; they replace the ones just
    // copied. SetParent then keeps the place: position x 1 under an unrotated, unscaled parent at
    // x 5 ends as local x -4.
    root.transform().localPosition = position;
    root.transform().localRotation = rotation;
    for (auto& [from, to] : plan.objects) to->SetActive(from->activeSelf());
    if (parent != nullptr) root.transform().SetParent(parent, true);
    // Taken before the batch ends, because an Awake may destroy the copy and leave `root`
    // dangling.
    Handle<GameObject> result(&root);
    engine.EndAwakeBatch();
    return result;
}

Handle<GameObject> Instantiate(ObjectTemplate& original, Vector3 position, Quaternion rotation, Transform* parent) {
    return Instantiate(original.Root(), position, rotation, parent);
}

}  // namespace pulsereel
