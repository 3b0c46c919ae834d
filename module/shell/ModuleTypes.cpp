#include "module/shell/ModuleTypes.h"

#include "engine/data/Reflection.h"
#include "module/ads/AdTypes.h"
#include "module/effects/EffectTypes.h"
#include "module/export/ExportController.h"
#include "module/shell/PlayerPrefsHelper.h"
#include "module/shell/SetResolution.h"
#include "module/shell/Toasts.h"

namespace pulsereel {

void RegisterModuleComponents() {
    RegisterEffectComponents();
    RegisterAdComponents();
    RegisterComponent<ExportController>("ExportController");
    RegisterComponent<PlayerPrefsHelper>("PlayerPrefsHelper");
    RegisterComponent<SetResolution>("SetResolution");
    RegisterComponent<ShowToast>("ShowToast");
    RegisterComponent<ToastTemp>("ToastTemp");
}

}  // namespace pulsereel
