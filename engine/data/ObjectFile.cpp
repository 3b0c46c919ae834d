/*
 * Converts between JSON documents and live object trees. Building creates the objects and
 * components first and fills their fields in a second pass, using a map from file id to object to
 * resolve references. A scene file adds prefab copies and their overrides within the same awake
 * batch. If building fails, what was made is destroyed before the batch closes, and the error
 * names the file. Saving runs the other way: it numbers the whole tree first, then writes entries
 * whose references use those numbers.
 */
#include "engine/data/ObjectFile.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/Json.h"
#include "engine/data/ObjectTemplate.h"

namespace pulsereel {
namespace {

// Returns a pointer into entry, valid only while that JSON lives, or null when the key is absent.
// A key holding JSON null gives a non-null pointer.
const nlohmann::json* Member(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    return it == entry.end() ? nullptr : &*it;
}

// Refuses fractions and strings: 3 is an id, 3.0 and "3" are not.
std::int64_t ReadId(const nlohmann::json& value, const char* what) {
    if (!value.is_number_integer()) throw DataError(std::string(what) + " must be an integer id");
    return value.get<std::int64_t>();
}

// A component already created whose fields wait for the second pass. The pointers are borrowed,
// and fields is null when the file gives none.
struct PendingComponent {
    Component* component;
    const ComponentType* type;
    const nlohmann::json* fields;
};

// An object from the first pass with what the second still needs. entry points into the document,
// which must stay unchanged until building ends.
struct PendingObject {
    GameObject* object;
    std::string label;  // "object 'Name' (id 3)"
    const nlohmann::json* entry;
    bool active;
    std::vector<PendingComponent> components;
};

// Fills one component from its JSON and puts the component's name in front of errors.
void LoadFields(const ComponentType& type, Component& component, const nlohmann::json& fields, const LoadContext& context) {
    const RecordType* record = ComponentFields(type);
    if (record == nullptr) {
        // A type without a field list still accepts an empty or null value, so "fields": {} is no
        // error.
        if (!fields.empty()) throw DataError("component " + type.name + " has no fields");
        return;
    }
    try {
        LoadRecord(*record, ComponentAddress(type, component), fields, context);
    } catch (const DataError& error) {
        throw DataError("component " + type.name + ", " + error.what());
    }
}

}  // namespace

namespace {

/// BuildObjects, also handing back what each id of the document made.
std::vector<Handle<GameObject>> BuildObjectsWithIds(const nlohmann::json& document, Scene& scene, const std::string& origin,
                                                    const AssetResolver& resolveAsset, std::map<std::int64_t, Object*>& byId) {
    // Must come first: the lookups below need the registered types, and the search for "Transform"
    // further down is dereferenced without a check.
    RegisterEngineTypes();
    Engine& engine = Engine::Current();
    std::vector<Handle<GameObject>> roots;
    std::vector<PendingObject> pending;

    // Holds back waking until fields and active states are set. Each way out must end the batch.
    // LoadSceneFile opens its own batch around this one, so batches have to nest.
    engine.BeginAwakeBatch();
    try {
        // The contains test must precede the subscript, which on a const document requires the key
        // to exist.
        if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
            throw DataError("expected an object with an \"objects\" array");
        const auto& entries = document["objects"];
        if (entries.size() > kMaximumObjectsPerFile) throw DataError("too many objects");

        for (const auto& entry : entries) {
            // Gets more exact as the entry is read. A bad layer ends up as "Main.scene: object
            // 'Lamp' (id 3): layer must be 0 to 31", while an entry without an id is reported
            // under plain "object".
            std::string label = "object";
            try {
                if (!entry.is_object()) throw DataError("an object entry must be a JSON object");
                const std::string name = entry.value("name", std::string("GameObject"));
                const nlohmann::json* id = Member(entry, "id");
                if (id == nullptr) throw DataError("object '" + name + "' has no id");
                const std::int64_t objectId = ReadId(*id, "id");
                label = "object '" + name + "' (id " + std::to_string(objectId) + ")";
                // Objects and components share one id space, so a component can't reuse an
                // object's id either.
                if (byId.contains(objectId)) throw DataError("the id is used twice");

                Transform* parent = nullptr;
                if (const nlohmann::json* p = Member(entry, "parent"); p != nullptr && !p->is_null()) {
                    const auto found = byId.find(ReadId(*p, "parent"));
                    // The id may belong to a component, hence the cast. Since an object's own id
                    // is entered only after this check, it can't be its own parent, and cycles
                    // can't arise.
                    if (found == byId.end() || dynamic_cast<GameObject*>(found->second) == nullptr)
                        throw DataError("its parent must be an object listed before it");
                    parent = &static_cast<GameObject*>(found->second)->transform();
                }
                std::unique_ptr<Transform> transform;
                if (const nlohmann::json* kind = Member(entry, "transformType")) {
                    // A derived transform (an interface rectangle) named by its registered type.
                    const ComponentType* type = kind->is_string() ? ComponentTypes::Find(kind->get<std::string>()) : nullptr;
                    // A non-string value, an unknown name and a type that isn't a transform all
                    // end in the same error below.
                    std::unique_ptr<Component> made = type != nullptr ? type->create() : nullptr;
                    if (dynamic_cast<Transform*>(made.get()) == nullptr)
                        throw DataError("\"transformType\" must name a registered transform type");
                    // The dynamic_cast above makes this static_cast valid; release hands over
                    // ownership so that only one pointer deletes the transform.
                    transform.reset(static_cast<Transform*>(made.release()));
                }
                Handle<GameObject> created = GameObject::CreateInScene(scene, name, std::move(transform));
                // Only parentless objects become roots. The cleanup on failure destroys just the
                // roots and relies on children going with them, so a root is recorded as soon as
                // it exists.
                if (parent != nullptr)
                    created->transform().SetParent(parent, false);
                else
                    roots.push_back(created);
                byId[objectId] = created.Get();

                PendingObject object{created.Get(), label, &entry, true, {}};
                if (const nlohmann::json* active = Member(entry, "active")) {
                    if (!active->is_boolean()) throw DataError("\"active\" must be true or false");
                    object.active = active->get<bool>();
                }
                if (const nlohmann::json* layer = Member(entry, "layer")) {
                    const std::int32_t value = reflection::ReadInt(*layer);
                    if (value < 0 || value > 31) throw DataError("layer must be 0 to 31");
                    created->layer = value;
                }
                // A misspelt key is an error here instead of being silently ignored. A new entry
                // key must be added to this list too.
                for (const auto& [key, value] : entry.items())
                    if (key != "id" && key != "name" && key != "parent" && key != "active" && key != "layer" &&
                        key != "transform" && key != "transformType" && key != "components")
                        throw DataError("unknown key '" + key + "'");

                if (const nlohmann::json* components = Member(entry, "components")) {
                    if (!components->is_array() || components->size() > kMaximumComponentsPerObject)
                        throw DataError("\"components\" must be an array of at most " +
                                        std::to_string(kMaximumComponentsPerObject));
                    for (const auto& c : *components) {
                        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                            throw DataError("a component needs a \"type\" name");
                        const std::string typeName = c["type"].get<std::string>();
                        const ComponentType* type = ComponentTypes::Find(typeName);
                        // The object already has its transform, whose values belong under the
                        // "transform" key, so it can't be listed as a component.
                        if (type == nullptr || typeName == "Transform")
                            throw DataError("unknown component type '" + typeName + "'");
                        for (const auto& [key, value] : c.items())
                            if (key != "type" && key != "id" && key != "enabled" && key != "fields")
                                throw DataError("component " + typeName + ": unknown key '" + key + "'");
                        Handle<Component> added = created->AddComponent(type->create());
                        if (const nlohmann::json* cid = Member(c, "id")) {
                            const std::int64_t componentId = ReadId(*cid, "component id");
                            if (byId.contains(componentId)) throw DataError("component id used twice");
                            byId[componentId] = added.Get();
                        }
                        if (const nlohmann::json* enabled = Member(c, "enabled")) {
                            // Only a Behaviour can be switched on or off; on other components the
                            // key is refused, whatever its value.
                            auto* behaviour = dynamic_cast<Behaviour*>(added.Get());
                            if (!enabled->is_boolean() || behaviour == nullptr)
                                throw DataError("component " + typeName + ": \"enabled\" must be true or false on a behaviour");
                            behaviour->SetEnabled(enabled->get<bool>());
                        }
                        // The fields are only remembered here, because they may refer to objects
                        // listed further down.
                        object.components.push_back({added.Get(), type, Member(c, "fields")});
                    }
                }
                pending.push_back(std::move(object));
            } catch (const std::exception& error) {
                throw DataError(label + ": " + error.what());
            }
        }

        LoadContext context;
        context.resolveAsset = resolveAsset;
        // Runs once byId is complete, so object 1 may refer to object 5. An unknown id throws
        // instead of giving null.
        context.resolve = [&byId](const nlohmann::json& reference) -> Object* {
            const auto found = byId.find(ReadId(reference, "a reference"));
            if (found == byId.end()) throw DataError("no object or component has id " + reference.dump());
            return found->second;
        };
        const ComponentType& transformType = *ComponentTypes::Find("Transform");
        for (PendingObject& object : pending) {
            try {
                if (const nlohmann::json* transform = Member(*object.entry, "transform"))
                    LoadFields(object.object->transform().type() != nullptr ? *object.object->transform().type() : transformType,
                               object.object->transform(), *transform, context);
                for (PendingComponent& c : object.components)
                    if (c.fields != nullptr) LoadFields(*c.type, *c.component, *c.fields, context);
            } catch (const std::exception& error) {
                throw DataError(object.label + ", " + error.what());
            }
        }
        // Comes after the second pass and follows file order, so a parent's state is set before
        // its children's.
        for (PendingObject& object : pending) object.object->SetActive(object.active);
    } catch (const std::exception& error) {
        // Destroying comes before ending the batch, so no half-filled object is left to wake. byId
        // still holds pointers to the destroyed objects, so callers must not use it after a throw.
        for (Handle<GameObject>& root : roots) DestroyImmediate(root);
        engine.EndAwakeBatch();
        throw DataError(origin + ": " + error.what());
    }
    engine.EndAwakeBatch();
    return roots;
}

// Makes a context that resolves references to the scene's ids. It keeps a reference to byId, so
// the map must outlive it. With no asset resolver set, asset paths go through Assets::Load.
LoadContext ContextOf(const std::map<std::int64_t, Object*>& byId) {
    LoadContext context;
    context.resolve = [&byId](const nlohmann::json& reference) -> Object* {
        const auto found = byId.find(ReadId(reference, "a reference"));
        if (found == byId.end()) throw DataError("no object or component has id " + reference.dump());
        return found->second;
    };
    return context;
}

// Searches depth first, the root before its children. When names repeat, the first match in that
// order wins; null means no match.
GameObject* FindNamed(GameObject& root, const std::string& name) {
    if (root.name == name) return &root;
    for (Transform* child : root.transform().children())
        if (GameObject* found = FindNamed(child->gameObject(), name)) return found;
    return nullptr;
}

/// A prefab a scene places: its path, and fields of its components that the scene sets
/// (references there are ids of the scene's own objects).
struct ScenePrefab {
    ObjectTemplatePtr prefab;
    const nlohmann::json* overrides = nullptr;  // [{"object": name, "component": type, "fields": {...}}]
};

// Accepts both forms: "props/Lamp.prefab", or an object with a "path" and optional "overrides".
// The result points into entry, so the document must outlive it.
ScenePrefab ReadScenePrefab(const nlohmann::json& entry) {
    const nlohmann::json* path = entry.is_string() ? &entry : (entry.is_object() ? Member(entry, "path") : nullptr);
    if (path == nullptr || !path->is_string())
        throw DataError("a \"prefabs\" entry is a content path or {\"path\": ..., \"overrides\": [...]}");
    ScenePrefab placed{Assets::Load<ObjectTemplate>(path->get<std::string>()), nullptr};
    if (!placed.prefab) throw DataError("no prefab " + path->get<std::string>());
    if (entry.is_object()) {
        placed.overrides = Member(entry, "overrides");
        if (placed.overrides != nullptr && !placed.overrides->is_array()) throw DataError("\"overrides\" must be a list");
    }
    return placed;
}

// Applies the changes in list order, so a later one wins where two set the same field. Names are
// looked up only inside this copy.
void ApplyOverrides(GameObject& copy, const nlohmann::json& overrides, const LoadContext& context) {
    for (const nlohmann::json& change : overrides) {
        const nlohmann::json* object = change.is_object() ? Member(change, "object") : nullptr;
        const nlohmann::json* component = change.is_object() ? Member(change, "component") : nullptr;
        const nlohmann::json* fields = change.is_object() ? Member(change, "fields") : nullptr;
        if (object == nullptr || !object->is_string() || component == nullptr || !component->is_string() || fields == nullptr)
            throw DataError("an override names an \"object\", a \"component\" and its \"fields\"");
        GameObject* target = FindNamed(copy, object->get<std::string>());
        const ComponentType* type = ComponentTypes::Find(component->get<std::string>());
        if (target == nullptr || type == nullptr) throw DataError("the prefab has no " + object->dump() + " with a " + component->dump());
        Component* found = nullptr;
        // Matches the exact registered type, not a base type. If the object has several of that
        // type, the last one is taken.
        for (const auto& candidate : target->components())
            if (candidate->type() == type) found = candidate.get();
        if (found == nullptr) throw DataError(object->get<std::string>() + " has no " + type->name);
        LoadFields(*type, *found, *fields, context);
    }
}

}  // namespace

std::vector<Handle<GameObject>> BuildObjects(const nlohmann::json& document, Scene& scene, const std::string& origin,
                                             const AssetResolver& resolveAsset) {
    // Needed only during the call, as references are resolved before it returns.
    std::map<std::int64_t, Object*> byId;
    return BuildObjectsWithIds(document, scene, origin, resolveAsset, byId);
}

nlohmann::json ParseObjectFile(std::string_view text, const std::string& origin) {
    JsonParseResult parsed = ParseJson(text);
    if (!parsed.ok()) throw DataError(origin + ": " + parsed.error);
    // A member of a local isn't moved automatically on return; without the move the whole JSON
    // tree would be copied.
    return std::move(parsed.value);
}

nlohmann::json ReadObjectFile(const std::filesystem::path& file, const std::string& origin) {
    std::error_code error;
    // Measured before reading, so an oversized file never reaches memory. The limit is 8 << 20, or
    // 8388608 bytes, and a file of exactly that size passes. The error-code overload lets a
    // missing file be reported as a DataError.
    const auto size = std::filesystem::file_size(file, error);
    if (error) throw DataError(origin + ": cannot read: " + error.message());
    if (size > kMaxJsonBytes) throw DataError(origin + ": file too large");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Tests whether the file opened. An empty file gets past this and fails in the parser instead.
    if (!in) throw DataError(origin + ": cannot read");
    return ParseObjectFile(text.str(), origin);
}

void LoadSceneFile(const std::filesystem::path& file) {
    const std::string origin = file.filename().string();
    const nlohmann::json document = ReadObjectFile(file, origin);
    // Prefabs are loaded before the first object is made, so a missing one fails with nothing to
    // undo. The entries point into document, which lives to the end of this function.
    std::vector<ScenePrefab> prefabs;
    if (const auto listed = document.find("prefabs"); listed != document.end()) {
        if (!listed->is_array()) throw DataError(origin + ": \"prefabs\" must be a list");
        try {
            for (const nlohmann::json& entry : *listed) prefabs.push_back(ReadScenePrefab(entry));
        } catch (const DataError& error) {
            throw DataError(origin + ": " + error.what());
        }
    }
    Engine& engine = Engine::Current();
    // One batch: the prefab copies exist, with the scene's settings, before anything wakes.
    engine.BeginAwakeBatch();
    std::vector<Handle<GameObject>> made;
    std::map<std::int64_t, Object*> byId;
    try {
        made = BuildObjectsWithIds(document, engine.scenes().ActiveScene(), origin, {}, byId);
    } catch (...) {
        // BuildObjectsWithIds has already destroyed its objects and put the origin in the message,
        // so only this function's batch is left to close.
        engine.EndAwakeBatch();
        throw;
    }
    try {
        const LoadContext context = ContextOf(byId);
        for (const ScenePrefab& placed : prefabs) {
            Handle<GameObject> copy = Instantiate(*placed.prefab);
            // Recorded before the overrides are applied, so a failing override removes this copy
            // as well.
            made.push_back(copy);
            if (placed.overrides != nullptr) ApplyOverrides(*copy, *placed.overrides, context);
        }
    } catch (const std::exception& error) {
        // Removes the scene's own roots and the prefab copies made so far, again before the batch
        // ends.
        for (Handle<GameObject>& root : made) DestroyImmediate(root);
        engine.EndAwakeBatch();
        throw DataError(origin + ": " + error.what());
    }
    engine.EndAwakeBatch();
}

SceneBuilder SceneFileBuilder(const std::string& sceneName) {
    // The name is captured by value, and the content root is read when the builder runs, not when
    // it is made. "Main" loads scenes/Main.scene into the active scene; the scene argument is not
    // used.
    return [sceneName](Scene&) { LoadSceneFile(Assets::ContentRoot() / "scenes" / (sceneName + ".scene")); };
}

// Works in two passes, so a reference to an object written later already has its number. No root
// may lie beneath another or appear twice, or its tree would be written twice.
nlohmann::json SaveObjects(const std::vector<GameObject*>& roots) {
    RegisterEngineTypes();
    std::map<const Object*, std::int64_t> ids;
    std::vector<GameObject*> order;
    std::function<void(GameObject&)> number = [&](GameObject& object) {
        // The right side is evaluated before the key is inserted, so numbering starts at 1. An
        // object with a transform and one more component takes 1, 2 and 3, and its first child
        // takes 4.
        ids[&object] = static_cast<std::int64_t>(ids.size()) + 1;
        order.push_back(&object);
        for (const auto& component : object.components()) ids[component.get()] = static_cast<std::int64_t>(ids.size()) + 1;
        // Visiting parents before children gives the order the loader demands.
        for (Transform* child : object.transform().children()) number(child->gameObject());
    };
    for (GameObject* root : roots) number(*root);

    SaveContext context;
    context.reference = [&ids](const Object* target) -> nlohmann::json {
        // A transform has no id of its own in the file: its object's id names it.
        if (const auto* transform = dynamic_cast<const Transform*>(target)) target = &transform->gameObject();
        // Null, and a target outside the saved trees, are both written as JSON null.
        const auto found = ids.find(target);
        return found == ids.end() ? nlohmann::json() : nlohmann::json(found->second);
    };
    const ComponentType& transformType = *ComponentTypes::Find("Transform");
    nlohmann::json objects = nlohmann::json::array();
    for (GameObject* object : order) {
        nlohmann::json entry;
        entry["id"] = ids[object];
        entry["name"] = object->name;
        const Transform* parent = object->transform().parent();
        // A parent that isn't being saved becomes null, so the object loads as a root.
        entry["parent"] = parent != nullptr && ids.contains(&parent->gameObject()) ? nlohmann::json(ids[&parent->gameObject()])
                                                                                 : nlohmann::json();
        entry["active"] = object->activeSelf();
        entry["layer"] = object->layer;
        entry["transform"] = SaveRecord(*ComponentFields(transformType), &object->transform(), context);
        nlohmann::json components = nlohmann::json::array();
        // Starts at 1 because the transform sits at index 0 and is written under "transform"
        // above. Its number is used up but doesn't appear in the file.
        for (std::size_t i = 1; i < object->components().size(); ++i) {
            Component& component = *object->components()[i];
            nlohmann::json c;
            // A component without a registered type is written under its C++ class name and gets
            // no "fields".
            c["type"] = component.type() != nullptr ? component.type()->name : ReadableTypeName(typeid(component));
            c["id"] = ids[&component];
            if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) c["enabled"] = behaviour->enabled();
            if (const RecordType* fields = component.type() != nullptr ? ComponentFields(*component.type()) : nullptr)
                c["fields"] = SaveRecord(*fields, ComponentAddress(*component.type(), component), context);
            components.push_back(std::move(c));
        }
        entry["components"] = std::move(components);
        objects.push_back(std::move(entry));
    }
    // A list holding one pair that starts with a string becomes a JSON object, not an array.
    return {{"objects", std::move(objects)}};
}

}  // namespace pulsereel
