/*
 * Builds one editor screen per test and drives it. SetUp makes the stage over a temporary data
 * folder and gives the recording host its answers before it is attached. OpenEditor attaches that
 * host first when asked, then opens the screen and sends the start message. TearDown detaches by
 * the hostAttached flag, so a test that detaches by itself must clear it.
 */
#include "tests/module/editor/EditorScreenFixture.h"

#include <cstdlib>
#include <filesystem>

#include "engine/render/PngFile.h"
#include "module/shell/HostProtocol.h"
#include "tests/support/ScreenProbe.h"

namespace pulsereel::test {

void EditorScreenTest::SetUp() {
    stage = std::make_unique<EditorStage>(engine, folder / "data");
    state = ExportController::instance;
    host->Answer(std::string(host::kInstance), HostObject{std::string(host::kPluginClass), 7});
    host->Answer(std::string(host::kGetRfailed), std::string("false"));
}

void EditorScreenTest::TearDown() {
    if (hostAttached) HostBridge::Detach();
}

void EditorScreenTest::OpenEditor(bool withHost) {
    if (withHost) {
        HostBridge::Attach(host);
        hostAttached = true;
    }
    stage->Open();
    // A host answers the editor's start with its start message; this one names only the
    // first template, so the built-in song plays.
    if (withHost) {
        engine.hostMessages().Send("CategoryManagement", "OnLoadUserData", R"({"themeid": 18})");
        engine.RunFrame();
    }
}

// Adding 0.5 before the cast rounds to the nearest frame: at 60 frames a second, 0.6 s gives 36.5,
// cut to 36.
void EditorScreenTest::Run(double seconds) { engine.RunFrames(static_cast<int>(seconds * engine.settings().frameRate + 0.5)); }

void EditorScreenTest::Keep(const std::string& name) {
    const char* folder = std::getenv("PULSEREEL_SCREENSHOTS");
    if (folder == nullptr || *folder == '\0') return;
    std::filesystem::create_directories(folder);
    SavePng(ScreenProbe::Screen(), (std::filesystem::path(folder) / (name + ".png")).string());
}

}  // namespace pulsereel::test
