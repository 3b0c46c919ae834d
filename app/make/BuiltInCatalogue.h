#pragma once
// The built-in lists the content ships (template categories, themes,
// transitions), read from their prefab without waking it: what the editor's
// lists would offer, for the command line to look ids up in.

#include <memory>
#include <vector>

#include "engine/data/ObjectTemplate.h"
#include "module/catalogue/BuiltInLists.h"
#include "module/catalogue/ParticlePrefab.h"
#include "module/editor/ThemeLists.h"

namespace pulsereel {

class BuiltInCatalogue {
public:
    /// Content paths of the template categories and of the theme and transition lists.
    static constexpr std::string_view kCategoriesPath = "prefabs/Catalogue.prefab";
    static constexpr std::string_view kBackgroundsPath = "prefabs/BackgroundCatalogue.prefab";

    /// Throws DataError when the content lacks a list.
    BuiltInCatalogue();

    /// The template of that UniqueID, or null.
    const ParticlePrefab* FindTemplate(int uniqueId) const;
    const ThemePrefabList* FindTheme(int id) const;
    const Transactions* FindTransition(int id) const;
    const std::vector<CategoryList>& categories() const { return categories_->catList; }
    const std::vector<ThemePrefabList>& themes() const { return themes_->lstOFThemePrefab; }
    const std::vector<Transactions>& transitions() const { return transitions_->lstOfTranscation; }
    const std::shared_ptr<Material>& lightMaterial() const { return themes_->matLight; }
    /// Every built-in template, category by category.
    std::vector<const ParticlePrefab*> Templates() const;

private:
    ObjectTemplatePtr categoryLists_;
    ObjectTemplatePtr backgroundLists_;
    Handle<CategoryManagement> categories_;
    Handle<ThemeManager> themes_;
    Handle<TransactionManager> transitions_;
};

}  // namespace pulsereel
