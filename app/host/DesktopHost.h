#pragma once
// The desktop program in the host application's role: it answers the plug-in
// calls the module makes, hands the launch screen the ad unit ids and the go-ahead
// to the editor, tells the dialog when the file is complete (as the phone's host
// does), grants audio focus and, when asked, takes it away part-way through the
// recording, and keeps what the program reports afterwards (the finished file, the
// hand-over, the failure flag, the calls for its home screen).

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/host/store/TemplateStore.h"
#include "engine/core/HostMessages.h"
#include "engine/host/Host.h"
#include "module/shell/HostProtocol.h"

namespace pulsereel {

struct DesktopHostSettings {
    std::filesystem::path outputFolder;  ///< answered by getDirectoryDCIM; default empty
    std::optional<double> loseFocusAt;   ///< seconds of recording (engine clock) at which focus is lost; default never
    std::FILE* notices = stderr;         ///< where toasts and opened addresses are printed; null prints nothing
    /// Ad unit ids, sent to the launch screen in answer to LoadRemoteConfig.
    std::string interstitialUnit = "desktop-interstitial";  ///< as `interid`
    std::string bannerUnit = "desktop-banner";              ///< as `google_banner`
    std::string rewardUnit = "desktop-reward";              ///< as `Google_Reward`
    /// The host's own screens: called with the call's name for CallGallery, CallSongs,
    /// editInput and CallHome, and with the file for playerscreen, on the host's UI turn
    /// (OnFrame) for the posted calls. Default none: those calls answer nothing.
    std::function<void(std::string_view call, const std::string& file)> openScreen = {};
    std::optional<store::StoreSettings> store = std::nullopt;  ///< the template store; default none (no downloaded templates)
    /// Answers given up front (a scripted host's): asked first about every plug-in call,
    /// on the thread that makes it; none falls back to the answers below. Default: none.
    std::function<std::optional<HostValue>(std::string_view method, std::span<const HostValue> arguments)> answers = {};
};

/// The module's hand-over to the host's player screen.
struct HandOver {
    std::string path;  ///< the video to play
    std::string ads;   ///< "ads" or "noads"
    friend bool operator==(const HandOver&, const HandOver&) = default;
};

class DesktopHost final : public Host {
public:
    /// The platform's focus-change code for a lasting loss.
    static constexpr int kAudioFocusLoss = -1;
    /// Messages to the module go through `messages` (the engine's), which must outlive the host.
    DesktopHost(HostMessages& messages, DesktopHostSettings settings);

    /// The run loop's turn for the host, after every frame: runs the calls posted to the
    /// UI thread, and takes the audio focus away once `recordingSeconds` (seconds recorded
    /// so far on the engine's clock; nothing while no recording is in progress) reaches
    /// the setting. The loss is reported on a thread of its own, as a platform does, and
    /// waited for, so the frame it lands on does not depend on scheduling.
    void OnFrame(std::optional<double> recordingSeconds);

    /// The file `videoComplete` named, once the module said it is complete.
    std::optional<std::string> finishedFile() const;
    /// What `playerscreen` was given, once the hand-over was made.
    std::optional<HandOver> handOver() const;
    /// Set by `setRfailedtrue` (an abandoned export), cleared by `setRfailedfalse`.
    bool failed() const { return failed_; }
    bool focusLost() const { return focusLost_; }
    /// The activity `setContext` gave; no object before.
    HostObject context() const;
    /// How often the module asked for the host's home screen (`CallHome`) and for the
    /// token refresh the update dialog's "later" asks for (`CallTokenApi`).
    int homeCalls() const { return homeCalls_; }
    int tokenApiCalls() const { return tokenApiCalls_; }
    std::vector<std::string> openedUrls() const;

    HostValue CallStatic(std::string_view className, std::string_view method, std::span<const HostValue> arguments) override;
    HostValue Call(const HostObject& target, std::string_view method, std::span<const HostValue> arguments) override;
    void RunOnUiThread(std::function<void()> call) override;
    HostObject CurrentActivity() override { return kActivity; }
    bool RequestAudioFocus(std::shared_ptr<AudioFocusListener> listener) override;
    void ShowToast(std::string_view text) override;
    void OpenUrl(std::string_view url) override;

    static inline const HostObject kPlugin{std::string(host::kPluginClass), 1};
    static inline const HostObject kActivity{"android.app.Activity", 2};
    /// The launch screen's object that receives the ad unit ids and LoadPreviewAndroidScreen.
    static constexpr std::string_view kLaunchObject = "LaunchApp";
    /// The export screen's object that receives OnStopCapturing.
    static constexpr std::string_view kDialogObject = "DialogManager";
    /// The editor's object that shows the in-screen toast.
    static constexpr std::string_view kToastObject = "SettingController";

    /// The template store, when the settings name one.
    store::TemplateStore* templateStore() const { return store_.get(); }

private:
    /// The plug-in object's calls; the module makes them on the class or on the object.
    HostValue Plugin(std::string_view method, std::span<const HostValue> arguments);
    HostValue Unknown(std::string_view target, std::string_view method);
    void Notice(std::string_view kind, std::string_view text) const;
    HostValue Bridge(std::string_view method, std::span<const HostValue> arguments);

    HostMessages& messages_;
    const DesktopHostSettings settings_;
    mutable std::mutex mutex_;
    HostObject context_;
    std::optional<std::string> finishedFile_;
    std::optional<HandOver> handOver_;
    std::vector<std::string> openedUrls_;
    std::set<std::string, std::less<>> reportedUnknown_;
    std::vector<std::function<void()>> uiThread_;
    std::shared_ptr<AudioFocusListener> focusListener_;
    std::atomic<int> homeCalls_ = 0;
    std::atomic<int> tokenApiCalls_ = 0;
    std::atomic<bool> failed_ = false;
    std::atomic<bool> focusLost_ = false;
    bool launched_ = false;         ///< LuanchApp answered: a later setContext on the plug-in is the editor's
    bool catalogueWanted_ = false;  ///< the editor opened this frame
    std::unique_ptr<store::TemplateStore> store_;
};

}  // namespace pulsereel
