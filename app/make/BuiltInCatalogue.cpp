#include "app/make/BuiltInCatalogue.h"

#include "engine/data/Assets.h"
#include "engine/data/Reflection.h"
#include "module/catalogue/ParticleList.h"

namespace pulsereel {

namespace {

ObjectTemplatePtr Lists(std::string_view path) {
    ObjectTemplatePtr lists = Assets::Load<ObjectTemplate>(path);
    if (!lists) throw DataError("the content has no " + std::string(path));
    return lists;
}

template <class T>
Handle<T> Require(ObjectTemplate& lists, std::string_view path) {
    Handle<T> found = lists.Root().GetComponentInChildren<T>(true);
    if (!found) throw DataError(std::string(path) + " has no " + TypeName<T>());
    return found;
}

}  // namespace

BuiltInCatalogue::BuiltInCatalogue() : lists_(Lists(kCataloguePath)), backgrounds_(Lists(kBackgroundsPath)) {
    categories_ = Require<CategoryManagement>(*lists_, kCataloguePath);
    themes_ = Require<ThemeManager>(*backgrounds_, kBackgroundsPath);
    transitions_ = Require<TransactionManager>(*backgrounds_, kBackgroundsPath);
}

std::vector<const ParticlePrefab*> BuiltInCatalogue::Templates() const {
    std::vector<const ParticlePrefab*> all;
    for (const CategoryList& category : categories_->catList)
        if (category._myParticleList)
            for (const ParticlePrefab& record : category._myParticleList->_particlePrefab) all.push_back(&record);
    return all;
}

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
