#include "module/shell/ModuleTypes.h"

#include "engine/data/Reflection.h"
#include "module/ads/AdTypes.h"
#include "module/effects/EffectTypes.h"
#include "module/export/ApplyExportSetting.h"
#include "module/export/CaptureController.h"
#include "module/export/DialogManager.h"
#include "module/export/ExportController.h"
#include "module/export/OnVideoStopHandler.h"
#include "module/shell/PlayerPrefsHelper.h"
#include "module/shell/SetResolution.h"
#include "module/shell/Toasts.h"

namespace pulsereel {

void RegisterModuleComponents() {
    RegisterEffectComponents();
    RegisterAdComponents();
    RegisterComponent<ApplyExportSetting>("ApplyExportSetting");
    RegisterComponent<CaptureController>("CaptureController");
    RegisterComponent<DialogManager>("DialogManager");
    RegisterComponent<ExportController>("ExportController");
    RegisterComponent<OnVideoStopHandler>("OnVideoStopHandler");
    RegisterComponent<PlayerPrefsHelper>("PlayerPrefsHelper");
    RegisterComponent<SetResolution>("SetResolution");
    RegisterComponent<ShowToast>("ShowToast");
    RegisterComponent<ToastTemp>("ToastTemp");
}

}  // namespace pulsereel
