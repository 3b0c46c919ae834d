#include "module/shell/ModuleTypes.h"

#include "engine/data/Reflection.h"
#include "module/ads/AdTypes.h"
#include "module/effects/EffectTypes.h"
#include "module/export/ExportController.h"

namespace pulsereel {

void RegisterModuleComponents() {
    RegisterEffectComponents();
    RegisterAdComponents();
    RegisterComponent<ExportController>("ExportController");
}

}  // namespace pulsereel
