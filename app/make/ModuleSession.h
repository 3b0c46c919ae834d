#pragma once
// The module launched as the phone launches it: the module's types, the scene
// list with its builders, the host attached, and the launch screen run until it
// has handed over to the editor (or left to the caller's run loop), leaving behind
// the objects that outlive every screen (the export state, the ad façade with the
// host's ad unit ids, the layers). Returning to the editor after the export
// screen marks the end of an export, which is what its hand-over does.

#include <functional>
#include <memory>

#include "app/host/DesktopHost.h"
#include "engine/core/Engine.h"
#include "module/export/ExportController.h"

namespace pulsereel {

/// How far the session takes the launch before it returns.
enum class LaunchMode {
    ToEditor,  ///< runs frames until the launch screen has handed over (scripted hosts)
    Started,   ///< only loads the launch screen; the caller's run loop plays it (the window)
};

class ModuleSession {
public:
    /// Frames the launch may take: the splash is 6.5 s, the host answers within a few
    /// frames after it; beyond this the launch screen is stuck.
    static constexpr int kLaunchFrameLimit = 600;

    /// Attaches `host` (null: none, "off Android"), loads the launch screen and, for
    /// LaunchMode::ToEditor, runs frames (giving the host its turn after each) until the
    /// editor screen is active. Throws std::runtime_error when the launch does not hand over.
    ModuleSession(Engine& engine, std::shared_ptr<DesktopHost> host, LaunchMode launch = LaunchMode::ToEditor);
    ~ModuleSession();
    ModuleSession(const ModuleSession&) = delete;
    ModuleSession& operator=(const ModuleSession&) = delete;

    ExportController& exportState() const { return *ExportController::instance; }
    /// The export screen was built, then handed over (or gave up) and asked for the editor.
    bool ReturnedToEditor() const;
    /// Called with the export state just before the export screen is built: for a
    /// host that makes a choice no editor control offers. Default: nothing.
    void BeforeExport(std::function<void(ExportController&)> call) { beforeExport_ = std::move(call); }

private:
    Engine& engine_;
    bool hostAttached_ = false;
    bool exportBuilt_ = false;
    std::function<void(ExportController&)> beforeExport_;
};

}  // namespace pulsereel
