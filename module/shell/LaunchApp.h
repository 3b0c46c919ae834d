#pragma once
// The launch screen's controller: connects to the host, plays the splash, asks
// the host to start (LuanchApp) while the editor loads in the background, takes
// the ad unit ids the host sends, and hands over to the editor when the host
// answers. It also runs the two dialogs the host may raise before that: no
// internet (with a retry) and an update being available.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflection.h"
#include "engine/host/Host.h"
#include "engine/ui/Animator.h"
#include "module/shell/HostCalls.h"

namespace pulsereel {

class LaunchApp final : public Behaviour {
public:
    /// Game seconds the splash plays before the host is asked to start.
    static constexpr float kSplashSeconds = 6.5f;
    /// The animator state of the splash animation.
    static constexpr std::string_view kSplashState = "SplashScreen";

    Handle<GameObject> updatePanel;       ///< the update-available dialog
    Handle<GameObject> noIConnection;     ///< the no-internet dialog
    Handle<GameObject> permissionLoader;  ///< a loading indicator, hidden at once
    Handle<Animator> splashScreen;        ///< plays the splash animation
    /// The editor loading in the background; empty until the splash is over.
    std::shared_ptr<AsyncOperation> scene;

    /// The host's plug-in object (its class is reached through it) and current activity.
    static inline HostCalls _pluginInstance;
    static inline HostObject activityContext;

    /// Connects to the host and starts the splash; a failing set-up stops the launch here.
    void Start() override;

    // Host messages.
    void interid(const std::string& str);
    void google_banner(const std::string& str);
    void Google_Reward(const std::string& str);
    /// The host's answer to LuanchApp, and the retry button's hand-over.
    void LoadPreviewAndroidScreen();
    /// The hand-over without its log line.
    void OnInterAdClosed();
    void ShowNoInternetDialog();
    void ShowUpdateAvailableDialog();

    // Dialog buttons.
    /// Hands over when any network is reachable; shows the dialog again otherwise.
    void OnClickRetry();
    /// Opens the store page of this app.
    void OnUpdateClick();
    void OnLaterClick();
    void OnExitClick();
    void HideAllDialog();

    static void Describe(FieldList<LaunchApp>& f);
    static void DescribeMessages(MessageList<LaunchApp>& m);

private:
    /// Plays the splash for its time, then asks the host to start and loads the editor
    /// in the background (with a host), or switches to the editor (without one).
    Routine SplashRoutine();
    /// Lets the editor replace this screen and tells the host to show its home.
    void HandOver();

    bool editorRequested_ = false;  // the editor's switch is asked for; once is enough
};

}  // namespace pulsereel
