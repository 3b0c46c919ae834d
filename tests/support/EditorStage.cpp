/*
 * Brings an engine to the state in which the editor screen can open, then places prefabs straight
 * into its preview. The constructor prepares the data path, store, scene list and long-lived
 * objects, Open loads the screen, and the Show methods attach copies to the layers held by
 * SettingController. They reach the editor through its static instance, so the order is
 * constructor, Open, then Show.
 */
#include "tests/support/EditorStage.h"

#include "engine/ads/AdPlatform.h"
#include "engine/core/Application.h"
#include "engine/data/Assets.h"
#include "engine/data/ObjectFile.h"
#include "engine/store/StoreRuntime.h"
#include "engine/ui/Image.h"
#include "module/ads/ADManager.h"
#include "module/editor/ImageSetupManager.h"
#include "module/editor/Projector.h"
#include "module/editor/SettingController.h"
#include "module/editor/ThemeDetails.h"
#include "module/effects/ParticleData.h"
#include "module/export/ExportController.h"
#include "module/shell/ModuleTypes.h"
#include "module/shell/PlaceTemplate.h"
#include "module/shell/ScreenList.h"
#include "module/shell/Toasts.h"

namespace pulsereel::test {

EditorStage::EditorStage(Engine& engine, const std::filesystem::path& dataFolder) : engine_(engine) {
    // Registration comes before any module component or prefab is created below, and the asset
    // cache is emptied so that assets loaded for an earlier stage are not reused.
    RegisterModuleComponents();
    Assets::ClearCache();
    Application::SetPersistentDataPath(dataFolder);
    engine.Service<StoreRuntime>().Use(std::make_shared<MemoryStore>());
    std::vector<std::string> names(ScreenList().begin(), ScreenList().end());
    engine.scenes().SetSceneList(names);
    engine.scenes().SetBuilder(std::string(kPreviewScreen), SceneFileBuilder(std::string(kPreviewScreen)));
    // The export scene gets a builder that adds nothing, so loading it succeeds without
    // constructing its content.
    engine.scenes().SetBuilder(std::string(kExportScene), [](Scene&) {});

    AdSimulationSettings quick;
    quick.loadDelaySeconds = 0.1;
    // Set before ADManager is created, so that the manager finds the short load delay from its
    // beginning.
    AdPlatform::Current().network().Configure(quick);
    GameObject::Create("ExportController")->AddComponent<ExportController>();
    GameObject::Create("ADManager")->AddComponent<ADManager>();
    GameObject::Create("ShowToast")->AddComponent<ShowToast>();
    Instantiate(*Assets::Load<ObjectTemplate>("prefabs/LayerManagement.prefab"));
}

void EditorStage::Open() {
    // The frames after the load give the new objects their first updates before a test touches the
    // editor.
    engine_.scenes().LoadScene(kPreviewScreen);
    engine_.RunFrames(2);
}

// The prefab's root must carry ParticleData, and Projector must be live because its texture
// becomes the target of each camera listed there. Empty camera entries are skipped.
Handle<GameObject> EditorStage::ShowTemplate(ObjectTemplate& prefab) {
    SettingController& editor = *SettingController::instance;
    Handle<GameObject> shown = PlaceUnder(prefab, editor.particleSystem->transform());
    for (const Handle<Camera>& camera : shown->GetComponent<ParticleData>()->_Camera)
        if (camera) camera->targetTexture = Projector::instance->rednTexture;
    // Recording the copy as the selected template lets editor code that goes through this field
    // find it, as if it had been chosen on the screen.
    editor.selectedParticleTemplate = shown;
    return shown;
}

// Each slot holds a list of images, so two nested loops are needed to reach them all. The images
// share the one `photo` sprite, and empty handles are passed over. ThemeDetails must sit on the
// prefab's root.
Handle<GameObject> EditorStage::ShowTheme(ObjectTemplate& prefab, const std::shared_ptr<Sprite>& photo) {
    SettingController& editor = *SettingController::instance;
    Handle<GameObject> shown = PlaceUnder(prefab, editor.themes->transform());
    for (const UserImageList& slot : shown->GetComponent<ThemeDetails>()->lstOfUserImage)
        for (const Handle<Image>& image : slot._Images)
            if (image) image->sprite = photo;
    editor.selectedPrefabTheme = shown;
    return shown;
}

// Works like ShowTheme, but the slots come from ImageSetupManager, the parent is the
// `transactions` layer and the copy is stored in `selectedTranscation`.
Handle<GameObject> EditorStage::ShowTransition(ObjectTemplate& prefab, const std::shared_ptr<Sprite>& photo) {
    SettingController& editor = *SettingController::instance;
    Handle<GameObject> shown = PlaceUnder(prefab, editor.transactions->transform());
    for (const ImageData& slot : shown->GetComponent<ImageSetupManager>()->lstOFImage)
        for (const Handle<Image>& image : slot._Image)
            if (image) image->sprite = photo;
    editor.selectedTranscation = shown;
    return shown;
}

}  // namespace pulsereel::test
