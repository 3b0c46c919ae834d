#pragma once
// Builds prefab documents in the object file format (engine/data/ObjectFile.h)
// for the content generators: objects with ids, parents, layers, transforms and
// components whose fields are written as JSON. Ids are handed out in order, so
// references between objects of a document are the ids these calls return.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pulsereel::content {

using Json = nlohmann::ordered_json;  // keys in the order written: id and name first, as people read them
using Id = int;

/// A point or size as the file writes it.
Json Vec(float x, float y, float z);
Json Vec(float x, float y);
/// A plain transform at local (x, y, z).
Json Position(float x, float y, float z = 0.0f);
/// [r, g, b, a] in 0..1.
Json Colour(float r, float g, float b, float a = 1.0f);

/// An interface rectangle: anchors, position and size in canvas units (one unit
/// is one pixel of the 720 x 1280 frame).
struct Rect {
    float anchorMinX = 0.5f, anchorMinY = 0.5f, anchorMaxX = 0.5f, anchorMaxY = 0.5f;
    float x = 0.0f, y = 0.0f;               ///< anchored position
    float width = 100.0f, height = 100.0f;  ///< size (minus the anchors' span)
    float scaleX = 1.0f, scaleY = 1.0f;     ///< local scale (negative mirrors)
    float rotation = 0.0f;                  ///< degrees about z

    /// Filling the parent.
    static Rect Stretch();
    /// Centred on the parent's centre plus (x, y).
    static Rect At(float x, float y, float width, float height);
    Rect Scaled(float x, float y) const;
    Rect Turned(float degrees) const;
};

class PrefabWriter {
public:
    /// Every object made goes on this layer (0 is the composition's theme layer).
    explicit PrefabWriter(int layer = 0) : layer_(layer) {}

    /// An object whose transform is an interface rectangle; `parent` 0 makes the root.
    Id Object(const std::string& name, Id parent, const Rect& rect, bool active = true);
    /// An interface rectangle given by its RectTransform fields; those left out keep the engine's defaults.
    Id RectObject(const std::string& name, Id parent, Json rect);
    /// An object with a plain transform (`transform` holds its fields): for
    /// renderers that are not interface elements, which nothing lays out by anchors.
    Id PlainObject(const std::string& name, Id parent, Json transform = Json::object());
    /// A component on an object, with its fields; returns its id.
    Id Component(Id object, const std::string& type, Json fields = Json::object());
    /// An Image component; `fields` adds to sprite and colour.
    Id Image(Id object, const std::string& sprite, const Json& colour, Json fields = Json::object());
    /// The fields of a component made earlier, to fill in later (lists of references).
    Json& Fields(Id component);
    /// Objects made from now on go on this layer.
    void SetLayer(int layer) { layer_ = layer; }
    /// Objects are active unless said otherwise.
    void SetActive(Id object, bool active) { Entry(object)["active"] = active; }
    Json Document() const;

private:
    Json& Entry(Id object);

    int layer_;
    Id nextId_ = 1;
    std::vector<Json> objects_;
};

/// The document as text: one field per line, short lists of numbers on one line.
std::string PrefabText(const Json& document);
/// The document as the theme and transition files have always been written:
/// keys sorted, one space of indent per level.
std::string SortedText(const Json& document);

/// Writes `text` beside `file`, then renames: a half-written file never shows
/// under its final name. Creates the folder; false (and a message) on failure.
bool WriteContentFile(const std::filesystem::path& file, const std::string& text);

}  // namespace pulsereel::content
