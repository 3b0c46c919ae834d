/*
 * Enters the six export component classes in the engine's type registry, each under its class
 * name.
 */
#include "module/export/ExportTypes.h"

#include "engine/data/Reflection.h"
#include "module/export/ApplyExportSetting.h"
#include "module/export/CaptureController.h"
#include "module/export/DialogManager.h"
#include "module/export/ExportController.h"
#include "module/export/OnVideoStopHandler.h"
#include "module/export/WatermarkLogo.h"

namespace pulsereel {

// Scene and prefab files refer to a class by the string given here, so a renamed class must keep
// its string for existing files to load.
void RegisterExportComponents() {
    RegisterComponent<ApplyExportSetting>("ApplyExportSetting");
    RegisterComponent<CaptureController>("CaptureController");
    RegisterComponent<DialogManager>("DialogManager");
    RegisterComponent<ExportController>("ExportController");
    RegisterComponent<OnVideoStopHandler>("OnVideoStopHandler");
    RegisterComponent<WatermarkLogo>("WatermarkLogo");
}

}  // namespace pulsereel
