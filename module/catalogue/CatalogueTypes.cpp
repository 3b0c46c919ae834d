#include "module/catalogue/CatalogueTypes.h"

#include "module/catalogue/BuiltInLists.h"

namespace pulsereel {

void RegisterCatalogueComponents() {
    RegisterComponent<ParticleList>("ParticleList");
    RegisterComponent<CategoryManagement>("CategoryManagement");
    RegisterComponent<ThemeManager>("ThemeManager");
    RegisterComponent<TransactionManager>("TransactionManager");
}

}  // namespace pulsereel
