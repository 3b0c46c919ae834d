/*
 * Brings the module up in an engine in a fixed order: component types, reset shared state, the
 * host, the scene builders, then the launch screen. The export scene's builder also reports back
 * to the session, and ReturnedToEditor combines that mark with the active scene's name.
 */
#include "app/make/ModuleSession.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/data/Assets.h"
#include "engine/data/ObjectFile.h"
#include "module/effects/AudioSpectrum.h"
#include "module/effects/AutoBeat.h"
#include "module/shell/ModuleTypes.h"
#include "module/shell/ScreenList.h"

namespace pulsereel {

ModuleSession::ModuleSession(Engine& engine, std::shared_ptr<DesktopHost> host, LaunchMode launch) : engine_(engine) {
    RegisterModuleComponents();
    // As at launch: no song heard yet, and assets as the content has them (effects
    // write into shared materials while they run).
    AudioSpectrum::spectrumValue = 0;
    UseLevelReading();
    Assets::ClearCache();
    if (host) {
        HostBridge::Attach(host);
        hostAttached_ = true;
    }
    SceneManager& scenes = engine.scenes();
    scenes.SetSceneList(std::vector<std::string>(ScreenList().begin(), ScreenList().end()));
    scenes.SetBuilder(std::string(kSplashScreen), SceneFileBuilder(std::string(kSplashScreen)));
    scenes.SetBuilder(std::string(kPreviewScreen), SceneFileBuilder(std::string(kPreviewScreen)));
    // The builder holds this session's address, so the session must outlive any building of the
    // export scene. The callback runs before build, so its changes are there when the screen is
    // made.
    scenes.SetBuilder(std::string(kExportScene), [this, build = SceneFileBuilder(std::string(kExportScene))](Scene& scene) {
        exportBuilt_ = true;
        if (beforeExport_ && ExportController::instance != nullptr) beforeExport_(*ExportController::instance);
        build(scene);
    });

    scenes.LoadScene(kSplashScreen);
    if (launch == LaunchMode::Started) return;
    for (int frame = 0; scenes.ActiveScene().name() != kPreviewScreen; ++frame) {
        // Up to 600 frames run; the name is tested once more after the last.
        if (frame == kLaunchFrameLimit) throw std::runtime_error("the launch screen did not hand over to the editor");
        engine.RunFrame();
        if (host) host->OnFrame(std::nullopt);
    }
}

ModuleSession::~ModuleSession() {
    if (hostAttached_) HostBridge::Detach();
}

bool ModuleSession::ReturnedToEditor() const {
    // The preview screen is also active before an export, so its name alone proves nothing.
    return exportBuilt_ && engine_.scenes().ActiveScene().name() == kPreviewScreen;
}

}  // namespace pulsereel
