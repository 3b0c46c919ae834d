/*
 * Registers the editor screen's component types with the engine, each under a string spelled like
 * its class. The strings do not follow the types: renaming a class leaves its registered name as
 * it was, so data that refers to the old name is unaffected until the string changes too.
 */
#include "module/editor/EditorTypes.h"

#include "module/editor/AudioHelperMain.h"
#include "module/editor/EditTextHelper.h"
#include "module/editor/ImageLoader.h"
#include "module/editor/ImageSetupManager.h"
#include "module/editor/LayerManagement.h"
#include "module/editor/LineFollowers.h"
#include "module/editor/Projector.h"
#include "module/editor/SettingController.h"
#include "module/editor/ThemeDetails.h"
#include "module/editor/ThemeLists.h"
#include "module/editor/ThemeManager.h"
#include "module/editor/TransactionManager.h"

namespace pulsereel {

// Has to run before anything looks up one of these components by name. A new editor component
// needs its own call here and its header above.
void RegisterEditorComponents() {
    RegisterComponent<AudioHelperMain>("AudioHelperMain");
    RegisterComponent<ImageSetupManager>("ImageSetupManager");
    RegisterComponent<Projector>("Projector");
    RegisterComponent<SettingController>("SettingController");
    RegisterComponent<ThemeDetails>("ThemeDetails");
    RegisterComponent<ThemeButtons>("ThemeButtons");
    RegisterComponent<LayerManagement>("LayerManagement");
    RegisterComponent<LineRendererPositionUpdater>("LineRendererPositionUpdater");
    RegisterComponent<LRPositionChanger>("LRPositionChanger");
    RegisterComponent<ImageLoader>("ImageLoader");
    RegisterComponent<EditTextHelper>("EditTextHelper");
    RegisterComponent<ThemeManager>("ThemeManager");
    RegisterComponent<TransactionManager>("TransactionManager");
}

}  // namespace pulsereel
