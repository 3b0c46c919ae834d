/*
 * Shows how far the recorded song has played and, when the kOnStopCapturing message arrives,
 * decides how the user reaches the player screen. Start reads from the store whether the user has
 * chosen to rate, and that answer picks the path in OnStopCapturing. A user who has is handed over
 * at once with ads; one who has not gets an interstitial first if one can be shown. The paths end
 * in CaptureController, which makes the hand-over.
 */
#include "module/export/DialogManager.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/StoreRuntime.h"
#include "module/ads/ADManager.h"
#include "module/export/ApplyExportSetting.h"
#include "module/export/CaptureController.h"
#include "module/export/ExportController.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/NumberText.h"

namespace pulsereel {

namespace {

// The store's details page; the app's own package id follows.
constexpr std::string_view kStoreDetailsAddress = "market://details?id=";

GoogleADHandlers* AdMobHandler() {
    return ADManager::Instance != nullptr ? ADManager::Instance->googleHanlder.get() : nullptr;
}

}  // namespace

bool DialogManager::isInProcess() const {
    if (!Application::IsHostAttached()) return true;
    return Required(CaptureController::instance).inProgress();
}

void DialogManager::Awake() { instance = this; }

void DialogManager::Start() {
    try {
        KeyValueStore& store = StoreRuntime::Current();
        // A missing key counts as not rated and is stored as such, so later visits take the other
        // branch.
        if (!store.HasKey(kShouldShowRateUsKey)) {
            store.SetInt(kShouldShowRateUsKey, kRateUsNotRated);
            shouldShowRateUsDialog = true;
        } else {
            shouldShowRateUsDialog = store.GetInt(kShouldShowRateUsKey) == kRateUsNotRated;
        }
        downloaderSlide->SetFillAmount(0);
        currentTime = 0;
    } catch (const std::exception& failure) {
        Log::Info(std::string("Found an error on Dialog Manager ") + failure.what());
    }
}

void DialogManager::Update() {
    try {
        fps->text = "FPS :- " + NumberText(1.0f / Time::DeltaTime());
        if (downloaderSlide && Required(ApplyExportSetting::instance).audioSource->isPlaying()) {
            currentTime += Time::DeltaTime();
            // Percentage of the song played: 15 s of a 60 s song give p = 25 and a fill of 0.25.
            // Summed frame times can run slightly past the clip's length.
            const float p = currentTime * 100.0f /
                            static_cast<float>(Required(Required(ExportController::instance).selectionAudioClip).length());
            if (p <= 100.0f && isInProcess()) {
                downloaderSlide->SetFillAmount(p / 100.0f);
                prTxt->text = PercentText(p / 100.0f);
            } else if (p > 10.0f) {
                // Reached past 100, or when no recording is on after more than a tenth of the
                // song. At 10 or below with no recording, the bar stays as it is.
                downloaderSlide->SetFillAmount(1);
                prTxt->text = PercentText(downloaderSlide->fillAmount());
            }
        }
    } catch (const std::exception& failure) {
        Log::Info(std::string("Found an error on Dialog manager :- ") + failure.what());
    }
}

void DialogManager::OnDestroy() {
    DetachFromInterstitial();
    if (instance == this) instance = nullptr;
}

void DialogManager::OnStopCapturing(const std::string& /*ads*/) {
    if (!shouldShowRateUsDialog) {
        Required(CaptureController::instance).PlayerScreen(std::string(host::kWithAds));
        return;
    }
    renderingDialogWithoutAd->SetActive(false);
    if (ADManager::Instance != nullptr && ADManager::Instance->ShowGoogleInterstitialAds()) {
        // The hand-over is left to OnGoogleInerAdClosed, so the player screen does not come up
        // while the ad is showing.
        if (GoogleADHandlers* handler = AdMobHandler()) handler->OnInterAdClosed.Add(this, &DialogManager::OnGoogleInerAdClosed);
        return;
    }
    Required(CaptureController::instance).PlayerScreen(std::string(host::kWithoutAds));
}

void DialogManager::OnGoogleInerAdClosed() {
    // Detaching first keeps a second close event from handing over twice.
    DetachFromInterstitial();
    Required(CaptureController::instance).PlayerScreen(std::string(host::kWithoutAds));
}

// The stored state is left alone, so a user who puts it off still counts as not rated on the next
// visit.
void DialogManager::OnClickLater() {
    rateUsPanel->SetActive(false);
    Required(CaptureController::instance).PlayerScreen(std::string(host::kWithoutAds));
}

void DialogManager::OnRateUsClick() {
    // The click itself counts as rated, whatever the user then does in the store.
    // shouldShowRateUsDialog follows only at the next Start.
    StoreRuntime::Current().SetInt(kShouldShowRateUsKey, kRateUsRated);
    Application::OpenURL(std::string(kStoreDetailsAddress) + std::string(Application::kIdentifier));
    Required(CaptureController::instance).PlayerScreenRate();
}

void DialogManager::DetachFromInterstitial() {
    // The handler belongs to ADManager and may outlast this dialog, so OnDestroy comes through
    // here too; a subscription left behind would call a destroyed object.
    if (GoogleADHandlers* handler = AdMobHandler()) handler->OnInterAdClosed.Remove(this, &DialogManager::OnGoogleInerAdClosed);
}

void DialogManager::Describe(FieldList<DialogManager>& f) {
    f.Field("rateUsPanel", &DialogManager::rateUsPanel);
    f.Field("renderingDialogWithoutAd", &DialogManager::renderingDialogWithoutAd);
    f.Field("adLoadingPanel", &DialogManager::adLoadingPanel);
    f.Field("downloaderSlide", &DialogManager::downloaderSlide);
    f.Field("prTxt", &DialogManager::prTxt);
    f.Field("fps", &DialogManager::fps);
}

void DialogManager::DescribeMessages(MessageList<DialogManager>& m) {
    m.Receive(std::string(host::editor::kOnStopCapturing), &DialogManager::OnStopCapturing);
}

}  // namespace pulsereel
