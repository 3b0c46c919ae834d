/*
 * Reads catalogue.json into plain structs, checking as it goes, and writes it back.
 * ParseStoreCatalogue walks the categories, ReadCategory the templates of one, and ReadTemplate
 * the fields; each helper returns an empty string or the reason. ReadCategory puts the place in
 * front, which gives messages such as: category "Sparkle": template 2: no "name". One set of ids
 * is handed through all categories, so an id is unique over the whole catalogue, and the first
 * failure ends the reading. Writing checks nothing, so a caller that wants the checks parses the
 * text again.
 */
#include "app/host/store/StoreCatalogue.h"

#include <charconv>
#include <cstdint>
#include <set>

#include "engine/data/Json.h"

namespace pulsereel::store {
namespace {

using Json = nlohmann::json;

/// A picture the module's loaders read: the thumbnail and icon files keep their extension.
bool IsPicturePath(std::string_view path) {
    // Case counts, so "stars.PNG" is refused, and a bare ".png" is too, as something must stand
    // before the extension.
    for (const std::string_view extension : {".png", ".jpg", ".jpeg", ".webp"})
        if (path.size() > extension.size() && path.substr(path.size() - extension.size()) == extension) return true;
    return false;
}

bool IsTemplateId(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Turning the number back into text refuses second spellings such as "007" or "-0", which
    // would let one number pass as two ids. "12a" fails because `end` stops at the letter, and
    // "2147483648" because it is out of range.
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && std::to_string(value) == text;
}

/// The string under `key`, or the reason there is none.
std::string Text(const Json& object, const char* key, std::string& into) {
    // `object` must be a JSON object; both readers test that before they call here.
    const auto found = object.find(key);
    if (found == object.end()) return std::string("no \"") + key + "\"";
    if (!found->is_string()) return std::string("\"") + key + "\" is not a string";
    into = found->get<std::string>();
    return {};
}

std::string ReadTemplate(const Json& json, StoreTemplate& entry) {
    if (!json.is_object()) return "a template is not an object";
    // All five keys are required. The pointers lead into `entry`, so it is partly filled when a
    // later key fails; ReadCategory then drops it.
    for (const auto& [key, field] : {std::pair{"id", &entry.id}, {"name", &entry.name}, {"prefab", &entry.prefab},
                                     {"bundle", &entry.bundle}, {"thumbnail", &entry.thumbnail}})
        if (std::string error = Text(json, key, *field); !error.empty()) return error;
    if (!IsTemplateId(entry.id)) return "id \"" + entry.id + "\" is not a decimal 32-bit number";
    if (!IsTreePath(entry.bundle)) return "bundle path \"" + entry.bundle + "\" leaves the store";
    if (!IsTreePath(entry.thumbnail) || !IsPicturePath(entry.thumbnail))
        return "thumbnail path \"" + entry.thumbnail + "\" is not a picture inside the store";
    // The one optional key: left out, `isNew` stays false, but a value such as 1 or "true" is
    // refused.
    if (const auto found = json.find("new"); found != json.end()) {
        if (!found->is_boolean()) return "\"new\" is not true or false";
        entry.isNew = found->get<bool>();
    }
    return {};
}

std::string ReadCategory(const Json& json, StoreCategory& category, std::set<std::string>& ids) {
    if (!json.is_object()) return "a category is not an object";
    if (std::string error = Text(json, "name", category.name); !error.empty()) return "a category has " + error;
    const std::string where = "category \"" + category.name + "\": ";
    if (std::string error = Text(json, "icon", category.icon); !error.empty()) return where + error;
    if (!IsTreePath(category.icon) || !IsPicturePath(category.icon))
        return where + "icon path \"" + category.icon + "\" is not a picture inside the store";
    const auto templates = json.find("templates");
    if (templates == json.end() || !templates->is_array()) return where + "no \"templates\" list";
    for (const Json& item : *templates) {
        StoreTemplate entry;
        // Templates accepted so far plus one is the place counted from 1, so a fault in the third
        // is told as "template 3".
        if (std::string error = ReadTemplate(item, entry); !error.empty())
            return where + "template " + std::to_string(category.templates.size() + 1) + ": " + error;
        if (!ids.insert(entry.id).second) return where + "template id " + entry.id + " is listed twice";
        category.templates.push_back(std::move(entry));
    }
    return {};
}

}  // namespace

bool IsTreePath(std::string_view path) {
    if (path.empty()) return false;
    std::size_t start = 0;
    // `<=` gives a trailing slash one more round: in "a/" the last part starts at 2, the size,
    // comes out empty and is refused. A leading slash and "a//b" also yield an empty part, which
    // is how absolute paths are kept out.
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        // The path is used both in a web address and on disk, so characters with a meaning in
        // either, such as '\', ':', '?' and '%', must not pass.
        for (const char c : part) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                               c == '_' || c == '.';
            if (!plain) return false;
        }
        start = slash + 1;
    }
    return true;
}

ParsedCatalogue ParseStoreCatalogue(std::string_view text) {
    ParsedCatalogue parsed;
    const JsonParseResult json = ParseJson(text);
    if (!json.ok()) {
        parsed.error = "not a catalogue: " + json.error;
        return parsed;
    }
    // Only an object can be searched by key; for any other value the end iterator fills in, and
    // the next test refuses it by type first.
    const auto categories = json.value.is_object() ? json.value.find("categories") : json.value.end();
    if (!json.value.is_object() || categories == json.value.end() || !categories->is_array()) {
        parsed.error = "not a catalogue: no \"categories\" list";
        return parsed;
    }
    std::set<std::string> ids;
    for (const Json& item : *categories) {
        StoreCategory category;
        if (std::string error = ReadCategory(item, category, ids); !error.empty()) {
            parsed.error = error;
            // Drops the categories read before the failure, so a caller gets the whole catalogue
            // or an empty one.
            parsed.catalogue = {};
            return parsed;
        }
        parsed.catalogue.categories.push_back(std::move(category));
    }
    return parsed;
}

std::string WriteStoreCatalogue(const StoreCatalogue& catalogue) {
    Json categories = Json::array();
    for (const StoreCategory& category : catalogue.categories) {
        Json templates = Json::array();
        for (const StoreTemplate& entry : category.templates)
            templates.push_back({{"id", entry.id}, {"name", entry.name}, {"prefab", entry.prefab}, {"bundle", entry.bundle},
                                 {"thumbnail", entry.thumbnail}, {"new", entry.isNew}});
        categories.push_back({{"name", category.name}, {"icon", category.icon}, {"templates", std::move(templates)}});
    }
    // The braces around one pair that starts with a string make an object, not a list. dump throws
    // if a string is not valid UTF-8.
    return Json{{"categories", std::move(categories)}}.dump(2);
}

}  // namespace pulsereel::store
