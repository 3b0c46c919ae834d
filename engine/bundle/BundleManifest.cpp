/*
 * Converts a bundle's manifest between JSON text and lists of named paths. Parse applies its
 * checks from the outside in: text size, nesting, format number, bundle name, then the three
 * lists. The first problem fills the error text and ends the parse, so a caller never receives a
 * partly filled manifest. Whether the paths exist in the archive is not tested here.
 */
#include "engine/bundle/BundleManifest.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/bundle/BundleEntryName.h"
#include "engine/bundle/BundleLimits.h"

namespace pulsereel {
namespace {

using Json = nlohmann::json;

// The length is counted in bytes, not characters. The cast matters where char is signed: UTF-8
// bytes from 0x80 up would be negative and pass for control characters.
bool IsAcceptableName(const Json& value) {
    if (!value.is_string()) return false;
    const std::string& text = value.get_ref<const std::string&>();
    return !text.empty() && text.size() <= kMaxBundleNameBytes &&
           std::none_of(text.begin(), text.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
           });
}

// An absent key leaves the list empty and is no error. Names must be unique within one list only,
// so a prefab and a material may share one.
bool ParseList(const Json& root, const char* key, std::vector<BundleItem>& items, std::string& error) {
    auto found = root.find(key);
    if (found == root.end()) return true;
    if (!found->is_array()) {
        error = std::string("manifest \"") + key + "\" is not a list";
        return false;
    }
    std::set<std::string, std::less<>> names;
    for (const Json& item : *found) {
        // The object test must come first, because value() throws on other types. A missing key
        // yields null, which then fails the string tests.
        if (!item.is_object() || !IsAcceptableName(item.value("name", Json())) ||
            !item.value("path", Json()).is_string()) {
            error = std::string("manifest \"") + key + "\" holds an item without a valid name and path";
            return false;
        }
        BundleItem entry{item["name"].get<std::string>(), item["path"].get<std::string>()};
        if (const char* problem = EntryPathProblem(entry.path)) {
            error = "manifest path \"" + entry.path + "\": " + problem;
            return false;
        }
        if (entry.path == kManifestEntryPath) {
            error = "manifest names itself as an asset";
            return false;
        }
        if (!names.insert(entry.name).second) {
            error = std::string("manifest \"") + key + "\" names \"" + entry.name + "\" twice";
            return false;
        }
        items.push_back(std::move(entry));
    }
    return true;
}

Json ListToJson(const std::vector<BundleItem>& items) {
    Json list = Json::array();
    for (const BundleItem& item : items) list.push_back({{"name", item.name}, {"path", item.path}});
    return list;
}

}  // namespace

std::optional<BundleManifest> BundleManifest::Parse(std::string_view text, std::string& error) {
    if (text.size() > kMaxManifestBytes) {
        error = "manifest too large";
        return std::nullopt;
    }
    bool tooDeep = false;
    // The root opens at depth 0, so a manifest's object, list and item sit at 0, 1 and 2, and a
    // container at depth 8 trips the guard. Returning false only discards values while the parser
    // reads on, hence the separate flag.
    Json::parser_callback_t depthGuard = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= kMaxManifestDepth)
            tooDeep = true;
        return !tooDeep;
    };
    Json root = Json::parse(text, depthGuard, /*allow_exceptions=*/false);
    // Tested before is_discarded, since a tripped guard discards the root too and would be
    // reported as bad JSON.
    if (tooDeep) {
        error = "manifest nested too deeply";
        return std::nullopt;
    }
    if (root.is_discarded() || !root.is_object()) {
        error = "manifest is not a JSON object";
        return std::nullopt;
    }
    if (root.value("format", Json()) != kFormat) {
        error = "manifest format is not " + std::to_string(kFormat);
        return std::nullopt;
    }
    if (!IsAcceptableName(root.value("name", Json()))) {
        error = "manifest has no valid bundle name";
        return std::nullopt;
    }
    BundleManifest manifest;
    manifest.name = root["name"].get<std::string>();
    if (!ParseList(root, "prefabs", manifest.prefabs, error) ||
        !ParseList(root, "materials", manifest.materials, error) ||
        !ParseList(root, "textures", manifest.textures, error))
        return std::nullopt;
    return manifest;
}

// The library's default object sorts its keys, so "materials" comes out before "name" whatever the
// order here.
std::string BundleManifest::ToJson() const {
    Json root{{"format", kFormat},
              {"name", name},
              {"prefabs", ListToJson(prefabs)},
              {"materials", ListToJson(materials)},
              {"textures", ListToJson(textures)}};
    return root.dump(2);
}

// The pointer leads into prefabs and is valid only until that list changes.
const BundleItem* BundleManifest::FindPrefab(std::string_view prefabName) const {
    auto found = std::find_if(prefabs.begin(), prefabs.end(),
                              [&](const BundleItem& item) { return item.name == prefabName; });
    return found == prefabs.end() ? nullptr : &*found;
}

}  // namespace pulsereel
