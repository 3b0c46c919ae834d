#include "module/shell/ModuleTypes.h"

#include "engine/data/Reflection.h"
#include "module/effects/EffectTypes.h"
#include "module/export/ExportController.h"

namespace pulsereel {

void RegisterModuleComponents() {
    RegisterEffectComponents();
    RegisterComponent<ExportController>("ExportController");
}

}  // namespace pulsereel
