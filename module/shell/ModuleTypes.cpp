/*
 * Hands over to the effects, ads, editor, catalogue and export groups, then adds the shell's own
 * seven components.
 */
#include "module/shell/ModuleTypes.h"

#include "engine/data/Reflection.h"
#include "module/ads/AdTypes.h"
#include "module/catalogue/CatalogueTypes.h"
#include "module/editor/EditorTypes.h"
#include "module/effects/EffectTypes.h"
#include "module/export/ExportTypes.h"
#include "module/shell/BackGroundCanvas.h"
#include "module/shell/DoNotDestroyee.h"
#include "module/shell/LaunchApp.h"
#include "module/shell/PlayerPrefsHelper.h"
#include "module/shell/SetResolution.h"
#include "module/shell/Toasts.h"

namespace pulsereel {

void RegisterModuleComponents() {
    RegisterEffectComponents();
    RegisterAdComponents();
    RegisterEditorComponents();
    RegisterCatalogueComponents();
    RegisterExportComponents();
    // The string is the name that scene and prefab files carry, so it has to stay the same even if
    // the class is renamed. A new shell component needs its own line here.
    RegisterComponent<BackGroundCanvas>("BackGroundCanvas");
    RegisterComponent<DoNotDestroyee>("DoNotDestroyee");
    RegisterComponent<LaunchApp>("LaunchApp");
    RegisterComponent<PlayerPrefsHelper>("PlayerPrefsHelper");
    RegisterComponent<SetResolution>("SetResolution");
    RegisterComponent<ShowToast>("ShowToast");
    RegisterComponent<ToastTemp>("ToastTemp");
}

}  // namespace pulsereel
