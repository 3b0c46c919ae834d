/*
 * Pairs the text names of the built-in lists' fields with their members, so that reflection can
 * reach the categories, themes and transitions by name.
 */
#include "module/catalogue/BuiltInLists.h"

#include "engine/data/Assets.h"

namespace pulsereel {

void CategoryList::Describe(FieldList<CategoryList>& f) {
    f.Field("CategoryName", &CategoryList::CategoryName);
    f.Field("CatIcon", &CategoryList::CatIcon);
    f.Field("_myParticleList", &CategoryList::_myParticleList);
}

void CategoryManagement::Describe(FieldList<CategoryManagement>& f) { f.Field("catList", &CategoryManagement::catList); }

// The entries in totalTheme, which the theme unlock pairs with these items by position, are not
// described here.
void ThemeManager::Describe(FieldList<ThemeManager>& f) {
    f.Field("matLight", &ThemeManager::matLight);
    f.Field("lstOFThemePrefab", &ThemeManager::lstOFThemePrefab);
}

void TransactionManager::Describe(FieldList<TransactionManager>& f) {
    f.Field("lstOfTranscation", &TransactionManager::lstOfTranscation);
}

}  // namespace pulsereel
