/*
 * Takes the app from the splash to the editor. Start sets the host up and runs SplashRoutine,
 * which waits, posts the launch request and begins a background load that is held back until
 * HandOver releases it. Host messages and dialog buttons come in through the names in
 * DescribeMessages. The host's answer may come before or after the splash ends, so scene and
 * editorRequested_ together record how far the editor has got.
 */
#include "module/shell/LaunchApp.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/Network.h"
#include "module/ads/ADManager.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/ScreenList.h"

namespace pulsereel {

namespace {

/// The store's page of an app, by package id.
constexpr std::string_view kStoreDetailsAddress = "market://details?id=";

GoogleADHandlers& AdHandler() { return Required(Required(ADManager::Instance).googleHanlder); }

}  // namespace

void LaunchApp::Start() {
    if (Application::IsHostAttached()) {
        try {
            activityContext = HostCalls::Activity();
            _pluginInstance.Connect();
            // Throwing here sends a missing plug-in object down the same path as a failing call:
            // it is logged and the launch ends before the splash, with the loading indicator left
            // as it was.
            if (!_pluginInstance.connected()) throw NullReferenceError("The host's plug-in class gave no instance");
            _pluginInstance.Call(host::kSetContext, {activityContext});
            _pluginInstance.Call(host::kLoadRemoteConfig, {activityContext});
        } catch (const std::exception& error) {
            Log::Error(std::string("Error Launch ") + error.what());
            return;
        }
    }
    permissionLoader->SetActive(false);
    StartCoroutine("SplashRoutine", SplashRoutine());
}

Routine LaunchApp::SplashRoutine() {
    splashScreen->Play(kSplashState);
    co_await WaitForSeconds{kSplashSeconds};
    SceneManager& scenes = Engine::Current().scenes();
    // Without a host nobody will send the answer that triggers HandOver, so the routine switches
    // screens itself. The flag is set first so that a later HandOver does not load the editor
    // again.
    if (!Application::IsHostAttached()) {
        editorRequested_ = true;
        scenes.LoadScene(kPreviewScreen);
        co_return;
    }
    try {
        _pluginInstance.CallOnUiThread(host::kLaunchApp, {activityContext});
    } catch (const std::exception& error) {
        // A failed post is only logged; the editor still loads behind the splash and waits for a
        // hand-over.
        Log::Error(std::string("Error Launch1 ") + error.what());
    }
    // A hand-over that came during the splash has asked for the editor already.
    if (!editorRequested_) {
        scene = scenes.LoadSceneAsync(kPreviewScreen);
        // Keeps the loaded editor from replacing this screen until HandOver sets the flag to true.
        if (scene) scene->allowSceneActivation = false;
    }
    Required(ADManager::Instance).LoadGoogleBannerAd();
}

// With a load held back, this releases it. During the splash there is none yet, so it switches at
// once, and editorRequested_ then stops SplashRoutine from starting its own load. A repeated call
// requests no second load but still sends kCallHome.
void LaunchApp::HandOver() {
    // The background load is the switch: asking for the screen a second time would
    // build the editor twice, once over the other.
    if (scene) {
        scene->allowSceneActivation = true;
    } else if (!editorRequested_) {
        Engine::Current().scenes().LoadScene(kPreviewScreen);
    }
    editorRequested_ = true;
    _pluginInstance.Call(host::kCallHome, {activityContext});
}

void LaunchApp::interid(const std::string& str) {
    Log::Info("str::::::" + str);
    AdHandler().adUnitIdInterstitial = str;
    ADManager::Instance->LoadGoogleInterAd();
}

// Only stores the id; the interstitial and rewarded ids start a load on arrival, while the banner
// is requested by SplashRoutine after the splash.
void LaunchApp::google_banner(const std::string& str) {
    Log::Info("str::::::" + str);
    AdHandler().adUnitIdBanner = str;
}

void LaunchApp::Google_Reward(const std::string& str) {
    Log::Info("str::Google_Reward::::" + str);
    AdHandler().adUnitIdRewarded = str;
    ADManager::Instance->LoadRewardAd();
}

void LaunchApp::LoadPreviewAndroidScreen() {
    Log::Info("Received call back from android.!");
    HandOver();
}

void LaunchApp::OnInterAdClosed() { HandOver(); }

void LaunchApp::ShowNoInternetDialog() {
    Log::Info("Calling No internet Dialog.!");
    noIConnection->SetActive(true);
}

void LaunchApp::ShowUpdateAvailableDialog() { updatePanel->SetActive(true); }

// Closes the dialog before testing the network and opens it again if there is still none. When a
// network is reachable it goes straight to the hand-over, without posting kLaunchApp again.
void LaunchApp::OnClickRetry() {
    noIConnection->SetActive(false);
    if (Network::IsReachable()) {
        LoadPreviewAndroidScreen();
        return;
    }
    Log::Info("Error. Check internet connection!");
    noIConnection->SetActive(true);
}

void LaunchApp::OnUpdateClick() { Application::OpenURL(std::string(kStoreDetailsAddress) + std::string(Application::kIdentifier)); }

// Does not hand over by itself: the editor appears only once a later message or a retry reaches
// HandOver.
void LaunchApp::OnLaterClick() {
    HideAllDialog();
    _pluginInstance.CallOnUiThread(host::kCallTokenApi);
}

void LaunchApp::OnExitClick() { Application::Quit(); }

void LaunchApp::HideAllDialog() {
    if (noIConnection->activeSelf()) noIConnection->SetActive(false);
    if (updatePanel->activeSelf()) updatePanel->SetActive(false);
}

void LaunchApp::Describe(FieldList<LaunchApp>& f) {
    f.Field("updatePanel", &LaunchApp::updatePanel);
    f.Field("noIConnection", &LaunchApp::noIConnection);
    f.Field("permissionLoader", &LaunchApp::permissionLoader);
    f.Field("splashScreen", &LaunchApp::splashScreen);
}

// The first seven names are the host's protocol and must match what it sends; the last four are
// the handlers of the dialog buttons.
void LaunchApp::DescribeMessages(MessageList<LaunchApp>& m) {
    m.Receive(std::string(host::launch::kInterstitialId), &LaunchApp::interid);
    m.Receive(std::string(host::launch::kBannerId), &LaunchApp::google_banner);
    m.Receive(std::string(host::launch::kRewardId), &LaunchApp::Google_Reward);
    m.Receive(std::string(host::launch::kLoadPreviewScreen), &LaunchApp::LoadPreviewAndroidScreen);
    m.Receive(std::string(host::launch::kShowNoInternetDialog), &LaunchApp::ShowNoInternetDialog);
    m.Receive(std::string(host::launch::kShowUpdateAvailableDialog), &LaunchApp::ShowUpdateAvailableDialog);
    m.Receive(std::string(host::launch::kOnInterAdClosed), &LaunchApp::OnInterAdClosed);
    m.Receive("OnClickRetry", &LaunchApp::OnClickRetry);
    m.Receive("OnUpdateClick", &LaunchApp::OnUpdateClick);
    m.Receive("OnLaterClick", &LaunchApp::OnLaterClick);
    m.Receive("OnExitClick", &LaunchApp::OnExitClick);
}

}  // namespace pulsereel
