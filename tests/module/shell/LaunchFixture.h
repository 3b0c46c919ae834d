#pragma once
// The module at its launch screen, as a small phone starts it: the module's types,
// the scene list, the launch screen loaded from its committed scene file, and a
// recording host (attached only when a test asks) whose plug-in class gives a
// plug-in object.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/host/Host.h"
#include "module/shell/HostProtocol.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RecordingHost.h"

namespace pulsereel::test {

class LaunchFixture : public EngineTest {
protected:
    static inline const HostObject kPlugin{std::string(host::kPluginClass), 7};

    LaunchFixture();
    ~LaunchFixture() override;

    /// Attaches the recording host; off Android (no host) otherwise.
    void AttachHost();
    /// Loads the launch screen now and runs its first frame.
    void Launch();
    /// Runs frames until the splash's 6.5 s are over (the routine's step after the wait has run).
    void RunSplash();
    const std::string& ActiveScene() { return engine.scenes().ActiveScene().name(); }
    /// How often the editor screen has been built.
    int editorBuilds = 0;

    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
};

}  // namespace pulsereel::test
