#pragma once
// The export screen on its own: a host that records the calls, the persistent
// objects the launch and the editor leave behind (export state, ad façade,
// layers), small in-code theme, transition and template prefabs, and a short
// kick song on disk. RunExport loads "_ExportScene" and steps frames until the
// screen hands over to the editor, the way the desktop host drives it.

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdPlatform.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/host/Host.h"
#include "engine/render/Sprite.h"
#include "module/ads/ADManager.h"
#include "module/editor/LayerManagement.h"
#include "module/export/ExportController.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempDir.h"

namespace pulsereel::test {

class ExportScreenTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A song of kicks at 120 BPM, written as WAV; returns its path.
    std::string WriteSong(double seconds);
    /// A sprite of one colour.
    static std::shared_ptr<Sprite> SolidSprite(Color colour, int width = 64, int height = 96);
    /// One photo with the theme, or several with the transition, the template and a song on disk.
    void ChooseTheme(std::shared_ptr<Sprite> photo);
    void ChooseTransition(std::vector<std::shared_ptr<Sprite>> photos);
    /// Loads the export screen and runs it to the hand-over or `maximumFrames`; answers
    /// videoComplete with "OnStopCapturing" as the host does.
    void RunExport(int maximumFrames = 600);
    /// Files now in the output folder.
    std::vector<std::filesystem::path> OutputFiles() const;

    TempDir folder;
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    ExportController* state = nullptr;
    ADManager* ads = nullptr;
    ObjectTemplatePtr theme, transition, particle;
};

}  // namespace pulsereel::test
