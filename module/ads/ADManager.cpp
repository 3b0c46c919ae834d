/*
 * Passes ad calls from the screens to one AdMob handler and pays out what a rewarded video was
 * watched for. Start builds the handler, listens for closed interstitials and asks for the first
 * one; each close then asks for the next, so the cycle keeps itself going. Until Start has made
 * the handler, forwarded calls meet NullReferenceError: the show calls and the banner removal log
 * it and carry on, while the load calls let it reach the caller. Rewards travel the other way,
 * from the handler's notifications through the ids and the flag kept on ExportController.
 */
#include "module/ads/ADManager.h"

#include "engine/ads/AdPlatform.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "module/ads/ErrorText.h"
#include "module/ads/UnlockParticleManager.h"
#include "module/ads/UnlockTheme.h"
#include "module/ads/UnlockTransaction.h"
#include "module/editor/SettingController.h"
#include "module/export/ExportController.h"
#include "module/shell/PersistentInstance.h"

namespace pulsereel {

void ADManager::Awake() { KeepFirstInstance(*this, Instance); }

void ADManager::Start() {
    try {
        // The handler copies the application id and test devices, so changes made to settings
        // after this line do not reach it.
        googleHanlder = std::make_unique<GoogleADHandlers>(AdPlatform::Current().admob(), settings);
        googleHanlder->OnInterAdClosed.Add(this, &ADManager::OnGoogleInerAdClosed);
        googleHanlder->RequestInterstitial();
    } catch (const std::exception& error) {
        Log::Error("Exception Load Intertitial Ad " + ErrorFullText(error));
    }
}

void ADManager::OnDestroy() {
    // A duplicate discarded by Awake is destroyed too, and must not clear the pointer to the one
    // that stays.
    if (Instance == this) Instance = nullptr;
}

GoogleADHandlers& ADManager::Handler() const {
    if (googleHanlder == nullptr) throw NullReferenceError("The ad handler is made on the ad manager's first frame");
    return *googleHanlder;
}

void ADManager::LoadGoogleInterAd() { Handler().RequestInterstitial(); }

void ADManager::LoadGoogleInterstitialAd() { Handler().RequestInterstitial(); }

void ADManager::LoadBannerAds() {
    Log::Info("Loading Banner.!");
    Handler().RequestBanner();
}

void ADManager::LoadGoogleBannerAd() { Handler().RequestBanner(); }

void ADManager::LoadRewardAd() {
    Log::Info(" Requesting for reward ad.!");
    Handler().RequestRewardBasedVideo();
}

bool ADManager::ShowGoogleInterstitialAds() {
    try {
        const bool shown = Handler().ShowInterstitial();
        if (shown) Log::Info("Load google inter ad");
        return shown;
    } catch (const std::exception& error) {
        Log::Error("Exception show Intertitial Ad " + ErrorFullText(error));
        return false;
    }
}

bool ADManager::ShowRewardAds() {
    try {
        const bool shown = Handler().ShowRewardAd();
        if (shown) Log::Info("Load google reward ad");
        return shown;
    } catch (const std::exception& error) {
        Log::Error(std::string("Exception show reward Ad ") + error.what());
        return false;
    }
}

void ADManager::DestoryBannerAds() {
    try {
        Handler().DestoryBannerAds();
    } catch (const std::exception& error) {
        Log::Error(error.what());
    }
}

void ADManager::RewardToUserByUnlockAnEffect() {
    Log::Info("Rewarding to user.!");
    // Without the export state there is no offer to hand out.
    ExportController* offer = ExportController::instance;
    if (offer == nullptr || (offer->themeToUnlock == 0 && offer->particleToUnlock == 0)) return;
    if (offer->themeToUnlock != 0) {
        // Id 50 is still a transition and goes to UnlockTransaction; 51 goes to UnlockTheme.
        if (offer->themeToUnlock <= kLastTransitionOfferId) {
            if (UnlockTransaction::instance != nullptr)
                UnlockTransaction::instance->UnlockTransactionFromAndroid(offer->themeToUnlock);
        } else if (UnlockTheme::instance != nullptr) {
            UnlockTheme::instance->UnlockAllTheme(offer->themeToUnlock);
        }
    }
    Log::Info("Partical Id :particleToUnlock :0");
    if (offer->particleToUnlock != 0 && UnlockParticleManager::instance != nullptr)
        UnlockParticleManager::instance->UnlockParticalsFromAndroid(offer->particleToUnlock);
    // Cleared ids make another raise stop at the check at the top, so one offer is handed out
    // once.
    offer->themeToUnlock = 0;
    offer->particleToUnlock = 0;
    // This runs while the handler raises the same notification, so Notification has to allow a
    // listener to remove itself mid-raise.
    Handler().DoRewardByUnlockingEffect.Remove(this, &ADManager::RewardToUserByUnlockAnEffect);
}

void ADManager::RemoveWaterMark() {
    Log::Info("Removing water mark...");
    if (SettingController* editor = SettingController::instance; editor != nullptr && editor->waterMarkButton)
        editor->waterMarkButton->SetActive(false);
    if (ExportController::instance != nullptr) ExportController::instance->shouldRemoveWatermark = true;
    Handler().DoRewardToUserWaterMark.Remove(this, &ADManager::RemoveWaterMark);
    Log::Info("Removed water mark...");
}

void ADManager::OnGoogleInerAdClosed() {
    // Listeners hear of the close before the request below replaces the handler's interstitial.
    OnInterAdClosed.Raise();
    LoadGoogleInterAd();
}

void ADManager::Describe(FieldList<ADManager>& f) { f.Field("settings", &ADManager::settings); }

}  // namespace pulsereel
