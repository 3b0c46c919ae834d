#pragma once
// The module as its launch and editor leave it for the export screen: the
// module's types, the scene list with its builders, a host attached, and the
// objects that outlive every screen (the export state, the ad façade, the
// layers). The editor screen is not built yet: asking for it marks the end of
// an export, which is what the export screen's hand-over does.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/host/Host.h"
#include "module/export/ExportController.h"

namespace pulsereel {

class ModuleSession {
public:
    /// Ad unit ids the desktop gives the ad façade, as the host's launch messages would.
    static constexpr std::string_view kInterstitialUnit = "desktop-interstitial";
    static constexpr std::string_view kBannerUnit = "desktop-banner";
    static constexpr std::string_view kRewardUnit = "desktop-reward";
    /// Content path of the overlay layers the editor cycles through.
    static constexpr std::string_view kLayersPath = "prefabs/LayerManagement.prefab";

    /// Attaches `host` (null: none, "off Android") and runs the first frame, in
    /// which the persistent objects wake.
    ModuleSession(Engine& engine, std::shared_ptr<Host> host);
    ~ModuleSession();
    ModuleSession(const ModuleSession&) = delete;
    ModuleSession& operator=(const ModuleSession&) = delete;

    ExportController& exportState() const { return *ExportController::instance; }
    /// Loads the export screen at the end of the next frame.
    void StartExport();
    /// The export screen handed over (or gave up) and asked for the editor.
    bool ReturnedToEditor() const;

private:
    Engine& engine_;
    bool hostAttached_ = false;
};

}  // namespace pulsereel
