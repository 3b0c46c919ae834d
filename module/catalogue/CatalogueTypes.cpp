/*
 * Registers seven catalogue component types with the engine, each under a string equal to its
 * class name. Renaming a class leaves its string as it was, so code or content that uses the
 * registered name depends on the string, not the class.
 */
#include "module/catalogue/CatalogueTypes.h"

#include "module/catalogue/CategoryManagement.h"
#include "module/catalogue/LoadJsonData.h"
#include "module/catalogue/LoadTemplate.h"
#include "module/catalogue/ParticleDataCollector.h"

namespace pulsereel {

void RegisterCatalogueComponents() {
    RegisterComponent<ParticleList>("ParticleList");
    RegisterComponent<CategoryManagement>("CategoryManagement");
    RegisterComponent<CategoryButtonDetail>("CategoryButtonDetail");
    RegisterComponent<CategoryContainer>("CategoryContainer");
    RegisterComponent<ParticleDataCollector>("ParticleDataCollector");
    RegisterComponent<LoadTemplate>("LoadTemplate");
    RegisterComponent<LoadJsonData>("LoadJsonData");
}

}  // namespace pulsereel
