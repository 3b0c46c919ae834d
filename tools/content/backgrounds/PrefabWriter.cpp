/*
 * Assembles a prefab as a flat JSON array of objects, each holding its own components and naming
 * its parent by id. Objects and components draw ids from one counter, so an id is unique across
 * the document, and an object must exist before a component is added to it.
 */
#include "tools/content/backgrounds/PrefabWriter.h"

#include <stdexcept>

namespace pulsereel::backgrounds {

Rect Rect::Stretch() {
    Rect r;
    r.anchorMinX = r.anchorMinY = 0.0f;
    r.anchorMaxX = r.anchorMaxY = 1.0f;
    // The size adds to the anchors' span, so the default 100 would make it larger than its parent.
    r.width = r.height = 0.0f;
    return r;
}

Rect Rect::At(float x, float y, float width, float height) {
    Rect r;
    r.x = x;
    r.y = y;
    r.width = width;
    r.height = height;
    return r;
}

Rect Rect::Scaled(float x, float y) const {
    // Works on a copy and sets the scale outright: calls can be chained, but a second one replaces
    // the first.
    Rect r = *this;
    r.scaleX = x;
    r.scaleY = y;
    return r;
}

Rect Rect::Turned(float degrees) const {
    Rect r = *this;
    r.rotation = degrees;
    return r;
}

int PrefabWriter::Object(const std::string& name, int parent, const Rect& rect, bool active) {
    // Ids start at 1, which leaves 0 free to mean no parent.
    const int id = nextId_++;
    json transform = {{"anchorMin", {rect.anchorMinX, rect.anchorMinY}},
                      {"anchorMax", {rect.anchorMaxX, rect.anchorMaxY}},
                      {"anchoredPosition", {rect.x, rect.y}},
                      {"sizeDelta", {rect.width, rect.height}}};
    // Scale and rotation are written only when they differ from the defaults.
    if (rect.scaleX != 1.0f || rect.scaleY != 1.0f) transform["localScale"] = {rect.scaleX, rect.scaleY, 1.0f};
    if (rect.rotation != 0.0f) transform["localRotation"] = {0.0f, 0.0f, rect.rotation};
    objects_.push_back({{"id", id},
                        {"name", name},
                        {"parent", parent == 0 ? json() : json(parent)},
                        {"active", active},
                        {"layer", 0},
                        {"transformType", "RectTransform"},
                        {"transform", transform},
                        {"components", json::array()}});
    return id;
}

int PrefabWriter::PlainObject(const std::string& name, int parent, float x, float y) {
    const int id = nextId_++;
    objects_.push_back({{"id", id},
                        {"name", name},
                        {"parent", parent == 0 ? json() : json(parent)},
                        {"layer", 0},
                        {"transform", {{"localPosition", {x, y, 0.0f}}}},
                        {"components", json::array()}});
    return id;
}

// Searches objects only, so a component's id throws. Use the reference at once: adding another
// object may move the entries and leave it dangling.
json& PrefabWriter::Entry(int object) {
    for (json& entry : objects_)
        if (entry["id"] == object) return entry;
    throw std::logic_error("no object " + std::to_string(object));
}

int PrefabWriter::Component(int object, const std::string& type, json fields) {
    const int id = nextId_++;
    Entry(object)["components"].push_back({{"type", type}, {"id", id}, {"fields", std::move(fields)}});
    return id;
}

int PrefabWriter::Image(int object, const std::string& sprite, const json& colour, json fields) {
    // Set after the caller's fields, so these win over a sprite or color given there; an empty
    // path is written as null.
    fields["sprite"] = sprite.empty() ? json() : json(sprite);
    fields["color"] = colour;
    return Component(object, "Image", std::move(fields));
}

json Colour(float r, float g, float b, float a) { return {r, g, b, a}; }

}  // namespace pulsereel::backgrounds
