#include "tests/module/editor/EditorScreenFixture.h"

#include <cstdlib>
#include <filesystem>

#include "engine/ads/AdPlatform.h"
#include "engine/core/Application.h"
#include "engine/data/Assets.h"
#include "engine/data/ObjectFile.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/render/PngFile.h"
#include "engine/store/StoreRuntime.h"
#include "module/ads/ADManager.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/ModuleTypes.h"
#include "module/shell/ScreenList.h"
#include "module/shell/Toasts.h"
#include "tests/support/ScreenProbe.h"

namespace pulsereel::test {

void EditorScreenTest::SetUp() {
    RegisterModuleComponents();
    Assets::ClearCache();
    Application::SetPersistentDataPath(folder / "data");
    engine.Service<StoreRuntime>().Use(std::make_shared<MemoryStore>());
    host->Answer(std::string(host::kInstance), HostObject{std::string(host::kPluginClass), 7});
    host->Answer(std::string(host::kGetRfailed), std::string("false"));

    std::vector<std::string> names(ScreenList().begin(), ScreenList().end());
    engine.scenes().SetSceneList(names);
    engine.scenes().SetBuilder(std::string(kPreviewScreen), SceneFileBuilder(std::string(kPreviewScreen)));
    engine.scenes().SetBuilder(std::string(kExportScene), [](Scene&) {});

    AdSimulationSettings quick;
    quick.loadDelaySeconds = 0.1;
    AdPlatform::Current().network().Configure(quick);
    state = GameObject::Create("ExportController")->AddComponent<ExportController>().Get();
    GameObject::Create("ADManager")->AddComponent<ADManager>();
    GameObject::Create("ShowToast")->AddComponent<ShowToast>();
    Instantiate(*Assets::Load<ObjectTemplate>("prefabs/LayerManagement.prefab"));
}

void EditorScreenTest::TearDown() {
    if (hostAttached) HostBridge::Detach();
}

void EditorScreenTest::OpenEditor(bool withHost) {
    if (withHost) {
        HostBridge::Attach(host);
        hostAttached = true;
    }
    engine.scenes().LoadScene(kPreviewScreen);
    engine.RunFrames(2);
}

void EditorScreenTest::Run(double seconds) { engine.RunFrames(static_cast<int>(seconds * engine.settings().frameRate + 0.5)); }

void EditorScreenTest::Keep(const std::string& name) {
    const char* folder = std::getenv("PULSEREEL_SCREENSHOTS");
    if (folder == nullptr || *folder == '\0') return;
    std::filesystem::create_directories(folder);
    SavePng(ScreenProbe::Screen(), (std::filesystem::path(folder) / (name + ".png")).string());
}

}  // namespace pulsereel::test
