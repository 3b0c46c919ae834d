/*
 * Collects objects and components in a JSON document, then turns a finished document into text and
 * puts it on disk. Objects and components draw their ids from one counter, so an id names a single
 * thing in the document. The makers build on each other: an interface rectangle is a plain object
 * with a transform type added, and an image is a component with two fields set. The text and file
 * functions need no writer, just the document or its text.
 */
#include "tools/content/prefab/PrefabWriter.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace pulsereel::content {

namespace {

// At most eight items, none of them a list or an object: a colour's four numbers stay on one line,
// a list of nine goes one per line.
bool IsFlat(const Json& value) {
    if (!value.is_array() || value.size() > 8) return false;
    for (const Json& item : value) {
        if (item.is_structured()) return false;
    }
    return true;
}

// The opening bracket gets no indent here because the caller has already written the indent and
// key before it. Empty lists and objects fall through to dump and come out as [] and {}.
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
        out += value.dump();
    }
}

}  // namespace

Json Vec(float x, float y, float z) { return Json::array({x, y, z}); }
Json Vec(float x, float y) { return Json::array({x, y}); }
Json Position(float x, float y, float z) { return {{"localPosition", Vec(x, y, z)}}; }
Json Colour(float r, float g, float b, float a) { return {r, g, b, a}; }

// Size adds to the span of the anchors, so the default 100 by 100 has to be cleared for the
// rectangle to match its parent exactly.
Rect Rect::Stretch() {
    Rect r;
    r.anchorMinX = r.anchorMinY = 0.0f;
    r.anchorMaxX = r.anchorMaxY = 1.0f;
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

Id PrefabWriter::Object(const std::string& name, Id parent, const Rect& rect, bool active) {
    Json transform = {{"anchorMin", Vec(rect.anchorMinX, rect.anchorMinY)},
                      {"anchorMax", Vec(rect.anchorMaxX, rect.anchorMaxY)},
                      {"anchoredPosition", Vec(rect.x, rect.y)},
                      {"sizeDelta", Vec(rect.width, rect.height)}};
    if (rect.scaleX != 1.0f || rect.scaleY != 1.0f) transform["localScale"] = Vec(rect.scaleX, rect.scaleY, 1.0f);
    if (rect.rotation != 0.0f) transform["localRotation"] = Vec(0.0f, 0.0f, rect.rotation);
    const Id id = RectObject(name, parent, std::move(transform));
    Entry(id)["active"] = active;
    return id;
}

Id PrefabWriter::RectObject(const std::string& name, Id parent, Json rect) {
    const Id id = PlainObject(name, parent, std::move(rect));
    Entry(id)["transformType"] = "RectTransform";
    return id;
}

Id PrefabWriter::PlainObject(const std::string& name, Id parent, Json transform) {
    const Id id = nextId_++;
    objects_.push_back({{"id", id},
                        {"name", name},
                        {"parent", parent == 0 ? Json() : Json(parent)},
                        {"layer", layer_},
                        {"transform", std::move(transform)},
                        {"components", Json::array()}});
    return id;
}

Id PrefabWriter::Component(Id object, const std::string& type, Json fields) {
    const Id id = nextId_++;
    Entry(object)["components"].push_back({{"type", type}, {"id", id}, {"fields", std::move(fields)}});
    return id;
}

// The sprite and colour arguments replace entries of the same name in fields; an empty sprite path
// is written as null.
Id PrefabWriter::Image(Id object, const std::string& sprite, const Json& colour, Json fields) {
    fields["sprite"] = sprite.empty() ? Json() : Json(sprite);
    fields["color"] = colour;
    return Component(object, "Image", std::move(fields));
}

Json& PrefabWriter::Fields(Id component) {
    for (Json& object : objects_) {
        for (Json& c : object["components"]) {
            if (c["id"] == component) return c["fields"];
        }
    }
    throw std::logic_error("no component " + std::to_string(component));
}

// Returns a copy, so objects made afterwards do not appear in it.
Json PrefabWriter::Document() const { return {{"objects", objects_}}; }

// The reference points into objects_, so use it before making another object: growing the list can
// move its entries.
Json& PrefabWriter::Entry(Id object) {
    for (Json& entry : objects_) {
        if (entry["id"] == object) return entry;
    }
    throw std::logic_error("no object " + std::to_string(object));
}

std::string PrefabText(const Json& document) {
    std::string out;
    Write(document, 0, out);
    return out + "\n";
}

// Converting to the plain json type, which keeps its keys in a sorted map, is what puts the keys
// in order at every level.
std::string SortedText(const Json& document) { return nlohmann::json(document).dump(1) + "\n"; }

bool WriteContentFile(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path partial = file.string() + ".partial";
    {
        // The flush brings a failed write to light before the check, and the end of the block
        // closes the file before it is renamed.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) error = std::make_error_code(std::errc::io_error);
    }
    if (!error) std::filesystem::rename(partial, file, error);
    if (!error) return true;
    std::filesystem::remove(partial);
    std::fprintf(stderr, "cannot write %s: %s\n", file.string().c_str(), error.message().c_str());
    return false;
}

}  // namespace pulsereel::content
