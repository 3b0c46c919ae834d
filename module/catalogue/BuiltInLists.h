#pragma once
// The holders of the built-in lists the content ships: the template
// categories, the themes and the transitions. They carry the lists only; the
// browser and the theme and transition lists of the editor build on them.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "module/catalogue/ParticleList.h"
#include "module/editor/ThemeLists.h"

namespace pulsereel {

/// One built-in category.
struct CategoryList {
    std::string CategoryName;             ///< display name and matching key; default empty
    std::shared_ptr<Sprite> CatIcon;      ///< icon of the category button; default none
    Handle<ParticleList> _myParticleList; ///< the category's templates; default none

    static void Describe(FieldList<CategoryList>& f);
};

class CategoryManagement final : public Behaviour {
public:
    std::vector<CategoryList> catList;  ///< the built-in categories in strip order; default none

    static void Describe(FieldList<CategoryManagement>& f);
};

class ThemeManager final : public Behaviour {
public:
    std::shared_ptr<Material> matLight;            ///< for the background image and some user images; default none
    std::vector<ThemePrefabList> lstOFThemePrefab; ///< the built-in themes in list order; default none

    static void Describe(FieldList<ThemeManager>& f);
};

class TransactionManager final : public Behaviour {
public:
    std::vector<Transactions> lstOfTranscation;  ///< the built-in transitions in list order; default none

    static void Describe(FieldList<TransactionManager>& f);
};

}  // namespace pulsereel
