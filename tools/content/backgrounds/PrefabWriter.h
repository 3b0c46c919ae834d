#pragma once
// Builds prefab documents for the background generator: objects with
// interface rectangles, their components and fields, ids handed out in order
// so components and objects can refer to each other.

#include <string>

#include <nlohmann/json.hpp>

namespace pulsereel::backgrounds {

using nlohmann::json;

/// An interface rectangle: anchors, position and size in canvas units (one unit
/// is one pixel of the 720 x 1280 frame).
struct Rect {
    float anchorMinX = 0.5f, anchorMinY = 0.5f, anchorMaxX = 0.5f, anchorMaxY = 0.5f;
    float x = 0.0f, y = 0.0f;            ///< anchored position
    float width = 100.0f, height = 100.0f;  ///< size (minus the anchors' span)
    float scaleX = 1.0f, scaleY = 1.0f;  ///< local scale (negative mirrors)
    float rotation = 0.0f;               ///< degrees about z

    /// Filling the parent.
    static Rect Stretch();
    /// Centred on the parent's centre plus (x, y).
    static Rect At(float x, float y, float width, float height);
    Rect Scaled(float x, float y) const;
    Rect Turned(float degrees) const;
};

class PrefabWriter {
public:
    /// An object on layer 0 (the composition's theme layer); `parent` 0 makes the root.
    int Object(const std::string& name, int parent, const Rect& rect, bool active = true);
    /// An object with a plain transform at local (x, y): for renderers that are
    /// not interface elements (lights), which nothing lays out by anchors.
    int PlainObject(const std::string& name, int parent, float x, float y);
    /// A component on an object; returns its id.
    int Component(int object, const std::string& type, json fields = json::object());
    /// An Image component; `fields` adds to sprite and colour.
    int Image(int object, const std::string& sprite, const json& colour, json fields = json::object());

    json Document() const { return {{"objects", objects_}}; }

private:
    json& Entry(int object);
    int nextId_ = 1;
    json objects_ = json::array();
};

/// [r, g, b, a] in 0..1.
json Colour(float r, float g, float b, float a = 1.0f);

}  // namespace pulsereel::backgrounds
