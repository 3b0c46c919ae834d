#pragma once
// Builds prefab documents in the object file format (engine/data/ObjectFile.h):
// objects with ids, parents, layers, transforms and components whose fields are
// written as JSON. Ids are handed out in order, so references between objects of
// the document are the ids these calls return.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pulsereel::content {

using Json = nlohmann::ordered_json;  // keys in the order written: id and name first, as people read them
using Id = std::int64_t;

/// The document as text: one field per line, short lists of numbers on one line.
std::string PrefabText(const Json& document);

/// A point or size as the file writes it.
Json Vec(float x, float y, float z);
Json Vec(float x, float y);

class PrefabBuilder {
public:
    /// Every object made goes on this layer.
    explicit PrefabBuilder(int layer) : layer_(layer) {}

    /// A new object; `parent` 0 makes it a root. `transform` holds its transform fields.
    Id AddObject(const std::string& name, Id parent, Json transform = Json::object());
    /// A new object whose transform is an interface rectangle (RectTransform fields).
    Id AddRectObject(const std::string& name, Id parent, Json rect);
    /// A component on an object, with its fields.
    Id AddComponent(Id object, const std::string& type, Json fields = Json::object());
    /// The fields of a component made earlier, to fill in later (lists of references).
    Json& Fields(Id component);
    /// Objects made from now on go on this layer.
    void SetLayer(int layer) { layer_ = layer; }
    /// Objects are active unless said otherwise.
    void SetActive(Id object, bool active) { ObjectEntry(object)["active"] = active; }
    Json Document() const;

private:
    Json& ObjectEntry(Id object);

    int layer_;
    Id nextId_ = 1;
    std::vector<Json> objects_;
    std::vector<Id> objectIds_;
};

}  // namespace pulsereel::content
