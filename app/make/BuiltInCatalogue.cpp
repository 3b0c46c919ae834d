/*
 * Loads the content's catalogue prefab once, takes its category, theme and transition components
 * from the root, and answers id lookups by linear search. Construction throws DataError if the
 * prefab or a component is missing, so the lookups use the handles unchecked.
 */
#include "app/make/BuiltInCatalogue.h"

#include "engine/data/Assets.h"
#include "engine/data/Reflection.h"
#include "module/catalogue/ParticleList.h"

namespace pulsereel {

namespace {

template <class T>
Handle<T> Require(GameObject& root) {
    Handle<T> found = root.GetComponentInChildren<T>(true);
    if (!found) throw DataError(std::string(BuiltInCatalogue::kCataloguePath) + " has no " + TypeName<T>());
    return found;
}

}  // namespace

BuiltInCatalogue::BuiltInCatalogue() : lists_(Assets::Load<ObjectTemplate>(kCataloguePath)) {
    if (!lists_) throw DataError("the content has no " + std::string(kCataloguePath));
    GameObject& root = lists_->Root();
    categories_ = Require<CategoryManagement>(root);
    themes_ = Require<ThemeManager>(root);
    transitions_ = Require<TransactionManager>(root);
}

// The pointers lead into the lists' own records, so they hold only while those lists stay
// unchanged. A category without a particle list is skipped.
std::vector<const ParticlePrefab*> BuiltInCatalogue::Templates() const {
    std::vector<const ParticlePrefab*> all;
    for (const CategoryList& category : categories_->catList)
        if (category._myParticleList)
            for (const ParticlePrefab& record : category._myParticleList->_particlePrefab) all.push_back(&record);
    return all;
}

// Searches in category order, so the first record wins if an id occurs twice; each call gathers
// the whole list anew.
const ParticlePrefab* BuiltInCatalogue::FindTemplate(int uniqueId) const {
    for (const ParticlePrefab* record : Templates())
        if (record->UniqueID == uniqueId) return record;
    return nullptr;
}

const ThemePrefabList* BuiltInCatalogue::FindTheme(int id) const {
    for (const ThemePrefabList& theme : themes())
        if (theme.id == id) return &theme;
    return nullptr;
}

const Transactions* BuiltInCatalogue::FindTransition(int id) const {
    for (const Transactions& transition : transitions())
        if (transition.id == id) return &transition;
    return nullptr;
}

}  // namespace pulsereel
