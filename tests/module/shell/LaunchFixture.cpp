/*
 * Sets up an engine that can run the launch screen: the real splash scene file, an editor screen
 * replaced by a counter, and a host that tests may attach. Tests call AttachHost first if they
 * want a host, then Launch, then RunSplash to pass the wait.
 */
#include "tests/module/shell/LaunchFixture.h"

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/data/ObjectFile.h"
#include "module/shell/LaunchApp.h"
#include "module/shell/ModuleTypes.h"
#include "module/shell/ScreenList.h"

namespace pulsereel::test {

LaunchFixture::LaunchFixture() {
    Screen::SetResolution(360, 640, false);  // the smallest phone: every frame is drawn, so keep it cheap
    RegisterModuleComponents();
    SceneManager& scenes = engine.scenes();
    scenes.SetSceneList(std::vector<std::string>(ScreenList().begin(), ScreenList().end()));
    scenes.SetBuilder(std::string(kSplashScreen), SceneFileBuilder(std::string(kSplashScreen)));
    // Builds an empty editor; the count lets tests tell one load from two.
    scenes.SetBuilder(std::string(kPreviewScreen), [this](Scene&) { ++editorBuilds; });
    host->Answer(std::string(host::kInstance), kPlugin);
}

LaunchFixture::~LaunchFixture() {
    host->RunUiThread();  // a posted call holds its host: left waiting, neither would ever go
    HostBridge::Detach();
    Application::ClearQuitRequest();
}

void LaunchFixture::AttachHost() { HostBridge::Attach(host); }

void LaunchFixture::Launch() {
    engine.scenes().LoadScene(kSplashScreen);
    engine.RunFrame();
}

void LaunchFixture::RunSplash() {
    // The extra 0.05 s is longer than a frame of 1/30 s, so the frame after the wait has run too.
    const double end = Time::GameTime() + LaunchApp::kSplashSeconds + 0.05;
    while (Time::GameTime() < end) engine.RunFrame();
}

}  // namespace pulsereel::test
