#pragma once
// The store's catalogue (catalogue.json at the store's root), checked before
// anything of it is used: every template has a decimal 32-bit id that no other
// template has, a name, an object template name, and bundle and thumbnail paths
// that stay inside the store's tree. A catalogue that fails a check is refused
// whole, with the reason.
//
//   {"categories": [{"name": "Sparkle", "icon": "icons/sparkle.png",
//     "templates": [{"id": "101", "name": "Stars", "prefab": "Stars",
//                    "bundle": "bundles/101.sealed", "thumbnail": "thumbs/101.png",
//                    "new": true}]}]}

#include <string>
#include <string_view>
#include <vector>

namespace pulsereel::store {

struct StoreTemplate {
    std::string id;         ///< decimal, signed 32-bit, unique in the catalogue
    std::string name;       ///< display name
    std::string prefab;     ///< object template name inside the bundle
    std::string bundle;     ///< path under the store's root
    std::string thumbnail;  ///< path under the store's root
    bool isNew = false;     ///< badged as new until first loaded
};

struct StoreCategory {
    std::string name;
    std::string icon;  ///< path under the store's root
    std::vector<StoreTemplate> templates;
};

struct StoreCatalogue {
    std::vector<StoreCategory> categories;
};

struct ParsedCatalogue {
    StoreCatalogue catalogue;
    std::string error;  ///< empty on success
};

ParsedCatalogue ParseStoreCatalogue(std::string_view text);
std::string WriteStoreCatalogue(const StoreCatalogue& catalogue);

/// A relative path of plain names (letters, digits, '-', '_', '.'), none of them
/// "." or "..": it cannot leave the tree it is read under.
bool IsTreePath(std::string_view path);

}  // namespace pulsereel::store
