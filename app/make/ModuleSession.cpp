#include "app/make/ModuleSession.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/Assets.h"
#include "engine/data/ObjectFile.h"
#include "module/ads/ADManager.h"
#include "module/shell/ModuleTypes.h"
#include "module/shell/ScreenList.h"

namespace pulsereel {

ModuleSession::ModuleSession(Engine& engine, std::shared_ptr<Host> host) : engine_(engine) {
    RegisterModuleComponents();
    if (host) {
        HostBridge::Attach(std::move(host));
        hostAttached_ = true;
    }
    std::vector<std::string> names(ScreenList().begin(), ScreenList().end());
    engine.scenes().SetSceneList(names);
    engine.scenes().SetBuilder(std::string(kExportScene), SceneFileBuilder(std::string(kExportScene)));
    engine.scenes().SetBuilder(std::string(kPreviewScreen), [](Scene&) {});

    Handle<GameObject> state = GameObject::Create("ExportController");
    state->AddComponent<ExportController>();
    GameObject::Create("ADManager")->AddComponent<ADManager>();
    if (const ObjectTemplatePtr layers = Assets::Load<ObjectTemplate>(kLayersPath)) Instantiate(*layers);
    engine.RunFrame();  // the façade makes its handler on its first frame
    GoogleADHandlers& ads = *ADManager::Instance->googleHanlder;
    ads.adUnitIdInterstitial = kInterstitialUnit;
    ads.adUnitIdBanner = kBannerUnit;
    ads.adUnitIdRewarded = kRewardUnit;
}

ModuleSession::~ModuleSession() {
    if (hostAttached_) HostBridge::Detach();
}

void ModuleSession::StartExport() { engine_.scenes().LoadScene(kExportScene); }

bool ModuleSession::ReturnedToEditor() const { return engine_.scenes().ActiveScene().name() == kPreviewScreen; }

}  // namespace pulsereel
