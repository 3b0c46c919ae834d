/*
 * Runs one Audience Network interstitial from load to release. LoadInterstitial creates the ad and
 * hangs its callbacks on it; these drive isLoaded and didClose, which ShowInterstitial and the
 * activity callback read. InitilizeData starts the client and is a separate call that
 * LoadInterstitial does not make itself.
 */
#include "module/ads/FBAD_Handler.h"

#include "engine/ads/AdPlatform.h"
#include "engine/core/Log.h"

namespace pulsereel {

void _FBAD_Handler::InitilizeData() {
    Log::Info("Start Facebook.!");
    AdPlatform::Current().audienceNetwork().Initialize();
}

void _FBAD_Handler::LoadInterstitial(const Handle<GameObject>& owner) {
    Log::Info("Requesting FB inter Ad.!");
    interstitialAd = AdPlatform::Current().audienceNetwork().CreateInterstitial(interstitialid);
    interstitialAd->Register(owner);
    // The ad answers only while it is not released, and it is released when this component goes.
    interstitialAd->InterstitialAdDidLoad = [this] {
        Log::Info("Interstitial ~Facebook ad loaded.");
        isLoaded = true;
        didClose = false;
    };
    interstitialAd->InterstitialAdDidFailWithError = [](const std::string& error) {
        Log::Info("Interstitial ~Facebook ad failed to load with error: " + error);
    };
    interstitialAd->InterstitialAdWillLogImpression = [] { Log::Info("Interstitial ad logged impression."); };
    interstitialAd->InterstitialAdDidClick = [] { Log::Info("Interstitial ad clicked."); };
    interstitialAd->InterstitialAdDidClose = [this] {
        Log::Info("Interstitial ad did close.");
        // Set before the release, so that an activity-destroyed event that follows counts as a
        // normal close.
        didClose = true;
        DestoryIntertitialAds();
    };
    interstitialAd->InterstitialAdActivityDestroyed = [this] {
        if (didClose) return;
        Log::Info("Interstitial activity destroyed without being closed first.");
        Log::Info("Game should resume.");
    };
    interstitialAd->LoadAd();
}

bool _FBAD_Handler::ShowInterstitial() {
    if (!isLoaded || interstitialAd == nullptr) {
        Log::Info("FB ad is not loaded.!");
        return false;
    }
    interstitialAd->Show();
    // One load pays for one show: a second call is refused until another ad reports that it has
    // loaded.
    isLoaded = false;
    return true;
}

void _FBAD_Handler::DestoryIntertitialAds() {
    if (interstitialAd == nullptr) return;
    interstitialAd->Dispose();
    interstitialAd.reset();
}

void _FBAD_Handler::OnDestroy() {
    DestoryIntertitialAds();
    // The loop holds copies of both pointers; the disposed() check keeps a view released elsewhere
    // from being disposed twice.
    for (const std::shared_ptr<AudienceAdView>& view : {adView, adViewDilogue})
        if (view != nullptr && !view->disposed()) view->Dispose();
}

void _FBAD_Handler::Describe(FieldList<_FBAD_Handler>& f) { f.Field("interstitialid", &_FBAD_Handler::interstitialid); }

}  // namespace pulsereel
