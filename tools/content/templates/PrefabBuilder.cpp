/*
 * Gathers a prefab's objects as JSON entries and lays a finished document out as indented text.
 * AddObject and AddComponent draw ids from one shared counter, so an id names either an object or
 * a component, not both. Entries stay in the order they were made, and an object must exist before
 * a component can be added to it; later edits find their entry by id.
 */
#include "tools/content/templates/PrefabBuilder.h"

#include <algorithm>
#include <stdexcept>

namespace pulsereel::content {

namespace {

// Up to eight plain values, strings included, count as flat: a four-number colour stays on one
// line, while nine numbers go one per line.
bool IsFlat(const Json& value) {
    if (!value.is_array() || value.size() > 8) return false;
    for (const Json& item : value) {
        if (item.is_structured()) return false;
    }
    return true;
}

void Write(const Json& value, int depth, std::string& out) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    const std::string inner(static_cast<std::size_t>(depth + 1) * 2, ' ');
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            out += (first ? "" : ",\n") + inner + Json(key).dump() + ": ";
            Write(item, depth + 1, out);
            first = false;
        }
        out += "\n" + indent + "}";
    } else if (value.is_array() && !value.empty() && !IsFlat(value)) {
        out += "[\n";
        bool first = true;
        for (const Json& item : value) {
            out += (first ? "" : ",\n") + inner;
            Write(item, depth + 1, out);
            first = false;
        }
        out += "\n" + indent + "]";
    } else {
        // Empty objects and empty lists land here too, so they are written compactly instead of as
        // an opened and closed block.
        out += value.dump();
    }
}

}  // namespace

std::string PrefabText(const Json& document) {
    std::string out;
    Write(document, 0, out);
    return out + "\n";
}

Json Vec(float x, float y, float z) { return Json::array({x, y, z}); }
Json Vec(float x, float y) { return Json::array({x, y}); }

Id PrefabBuilder::AddObject(const std::string& name, Id parent, Json transform) {
    const Id id = nextId_++;
    Json entry = {{"id", id}, {"name", name}};
    // Ids start at 1, which leaves 0 free to mean no parent; a root is written with a null parent.
    entry["parent"] = parent == 0 ? Json() : Json(parent);
    entry["layer"] = layer_;
    entry["transform"] = std::move(transform);
    entry["components"] = Json::array();
    objects_.push_back(std::move(entry));
    // Kept index for index with objects_, which ObjectEntry relies on.
    objectIds_.push_back(id);
    return id;
}

Id PrefabBuilder::AddRectObject(const std::string& name, Id parent, Json rect) {
    const Id id = AddObject(name, parent, std::move(rect));
    ObjectEntry(id)["transformType"] = "RectTransform";
    return id;
}

Id PrefabBuilder::AddComponent(Id object, const std::string& type, Json fields) {
    const Id id = nextId_++;
    ObjectEntry(object)["components"].push_back({{"type", type}, {"id", id}, {"fields", std::move(fields)}});
    return id;
}

Json& PrefabBuilder::Fields(Id component) {
    for (Json& object : objects_) {
        for (Json& c : object["components"]) {
            if (c["id"] == component) {
                return c["fields"];
            }
        }
    }
    throw std::logic_error("no component " + std::to_string(component));
}

Json PrefabBuilder::Document() const { return {{"objects", objects_}}; }

// The reference holds only until the next AddObject, since growing objects_ may move its entries.
Json& PrefabBuilder::ObjectEntry(Id object) {
    for (std::size_t i = 0; i < objectIds_.size(); ++i) {
        if (objectIds_[i] == object) {
            return objects_[i];
        }
    }
    throw std::logic_error("no object " + std::to_string(object));
}

}  // namespace pulsereel::content
