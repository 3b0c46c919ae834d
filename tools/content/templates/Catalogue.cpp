/*
 * Turns the built-in tables into one prefab document. For each category it gathers the matching
 * templates into records, writes them as a ParticleList on a child object and remembers that
 * component's id; the root component comes last because its catList needs those ids.
 */
#include "tools/content/templates/Catalogue.h"

#include "tools/content/templates/BuiltInTemplates.h"

namespace pulsereel::content {

Json CatalogueDocument() {
    PrefabWriter prefab;
    const Id root = prefab.PlainObject("CategoryManagement", 0);
    Json categories = Json::array();
    for (const BuiltInCategory& category : BuiltInCategories()) {
        Json records = Json::array();
        for (const BuiltInTemplate& entry : BuiltInTemplates()) {
            // A template whose category has no row in BuiltInCategories ends up in no list.
            if (entry.info.category != category.name) continue;
            records.push_back(
                {{"UniqueID", entry.info.uniqueId},
                 {"Prefab", TemplatePath(entry.info)},
                 {"_Thumbnail", std::string(kThumbnailFolder) + "/" + std::to_string(entry.info.uniqueId) + ".png"},
                 {"_Name", entry.info.name},
                 {"_UnlockDefault", entry.info.unlockDefault}});
        }
        const Id holder = prefab.PlainObject(category.name + "List", root);
        // A category without templates still gets a list, with an empty record array.
        const Id list = prefab.Component(holder, "ParticleList", {{"_particlePrefab", records}});
        categories.push_back({{"CategoryName", category.name}, {"CatIcon", category.icon}, {"_myParticleList", list}});
    }
    prefab.Component(root, "CategoryManagement", {{"catList", categories}});
    return prefab.Document();
}

}  // namespace pulsereel::content
