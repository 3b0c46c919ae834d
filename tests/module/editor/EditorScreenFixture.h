#pragma once
// The editor screen as the launch leaves it: the persistent objects (export
// state, ad façade, layers, log writer), a memory store, optionally a host that
// records the calls, and the generated "_PreviewScreen" loaded from its file.

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "module/export/ExportController.h"
#include "tests/support/EditorStage.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempDir.h"

namespace pulsereel::test {

class EditorScreenTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Loads the editor screen (with a host attached when `withHost`) and runs its first frames.
    void OpenEditor(bool withHost);
    /// Runs `seconds` of frames.
    void Run(double seconds);
    /// Saves the screen as <PULSEREEL_SCREENSHOTS>/<name>.png when that folder is set.
    static void Keep(const std::string& name);

    TempDir folder;
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    std::unique_ptr<EditorStage> stage;
    ExportController* state = nullptr;
    bool hostAttached = false;
};

}  // namespace pulsereel::test
