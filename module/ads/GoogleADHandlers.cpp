/*
 * Creates and loads banner, interstitial and rewarded ads through the AdMob client and turns the
 * client's events into state flags and module notifications. Banners and interstitials are new
 * objects for each request, whereas the rewarded video is one object shared through the client, so
 * its listeners are attached once and detached in the destructor. A rewarded video goes from
 * request to loaded, shown, rewarded and closed, and closing requests the next; an interstitial is
 * renewed from outside, by a listener of OnInterAdClosed. Each request reads its ad unit id as it
 * stands at that moment.
 */
#include "module/ads/GoogleADHandlers.h"

#include "engine/core/Log.h"
#include "module/ads/ADManager.h"
#include "module/ads/ErrorText.h"
#include "module/shell/NumberText.h"

namespace pulsereel {

GoogleADHandlers::GoogleADHandlers(AdMobClient& client, const AdSettings& settings)
    : rewardBasedVideo(client.RewardBasedVideo()), appId(settings.appId), client_(client),
      testDevices_(settings.testDevices) {
    client_.Initialize(appId);
}

GoogleADHandlers::~GoogleADHandlers() {
    // The subscriptions carry this object's address, so any left on the shared video would call
    // into a destroyed handler.
    if (rewardHandlersAttached_) DetachRewardHandlers();
}

// Used for banners and interstitials; the rewarded request goes out with an empty AdRequest and so
// names no test devices.
AdRequest GoogleADHandlers::TestDeviceRequest() const {
    return AdRequest{{testDevices_.begin(), testDevices_.end()}};
}

// ---- requests ------------------------------------------------------------------

void GoogleADHandlers::RequestBanner() {
    Log::Info("Google Banner Loading...");
    adSize = kBannerSize;
    // The previous banner is replaced, not destroyed: screens that change it destroy it first.
    bannerView = client_.CreateBannerView(adUnitIdBanner, adSize, AdPosition::Bottom);
    bannerView->LoadAd(TestDeviceRequest());
    bannerView->OnAdLoaded.Add(this, &GoogleADHandlers::HandleBannerAdLoaded);
}

void GoogleADHandlers::RequestInterstitial() {
    Log::Info("adUnitIdInterstitial::::" + adUnitIdInterstitial);
    interstitial = client_.CreateInterstitial(adUnitIdInterstitial);
    // Listeners go on before LoadAd, so that a load that finishes or fails at once is still heard.
    interstitial->OnAdLoaded.Add(this, &GoogleADHandlers::HandleOnAdLoaded);
    interstitial->OnAdFailedToLoad.Add(this, &GoogleADHandlers::HandleOnAdFailedToLoad);
    interstitial->OnAdOpening.Add(this, &GoogleADHandlers::HandleOnAdOpened);
    interstitial->OnAdClosed.Add(this, &GoogleADHandlers::HandleOnAdClosed);
    interstitial->OnAdLeavingApplication.Add(this, &GoogleADHandlers::HandleOnAdLeavingApplication);
    interstitial->LoadAd(TestDeviceRequest());
}

void GoogleADHandlers::RequestRewardBasedVideo() {
    // Requests repeat after each close and each show that finds nothing loaded, and a second set
    // of listeners on the shared object could hand out one reward twice.
    if (!rewardHandlersAttached_) AttachRewardHandlers();
    rewardBasedVideo.LoadAd(AdRequest{}, adUnitIdRewarded);
}

void GoogleADHandlers::AttachRewardHandlers() {
    rewardBasedVideo.OnAdLoaded.Add(this, &GoogleADHandlers::HandleRewardBasedVideoLoaded);
    rewardBasedVideo.OnAdFailedToLoad.Add(this, &GoogleADHandlers::HandleRewardBasedVideoFailedToLoad);
    rewardBasedVideo.OnAdOpening.Add(this, &GoogleADHandlers::HandleRewardBasedVideoOpened);
    rewardBasedVideo.OnAdStarted.Add(this, &GoogleADHandlers::HandleRewardBasedVideoStarted);
    rewardBasedVideo.OnAdRewarded.Add(this, &GoogleADHandlers::HandleRewardBasedVideoRewarded);
    rewardBasedVideo.OnAdClosed.Add(this, &GoogleADHandlers::HandleRewardBasedVideoClosed);
    rewardBasedVideo.OnAdLeavingApplication.Add(this, &GoogleADHandlers::HandleRewardBasedVideoLeftApplication);
    rewardHandlersAttached_ = true;
}

// Has to mirror AttachRewardHandlers entry by entry: an event added there and missed here would
// outlive the handler.
void GoogleADHandlers::DetachRewardHandlers() {
    rewardBasedVideo.OnAdLoaded.Remove(this, &GoogleADHandlers::HandleRewardBasedVideoLoaded);
    rewardBasedVideo.OnAdFailedToLoad.Remove(this, &GoogleADHandlers::HandleRewardBasedVideoFailedToLoad);
    rewardBasedVideo.OnAdOpening.Remove(this, &GoogleADHandlers::HandleRewardBasedVideoOpened);
    rewardBasedVideo.OnAdStarted.Remove(this, &GoogleADHandlers::HandleRewardBasedVideoStarted);
    rewardBasedVideo.OnAdRewarded.Remove(this, &GoogleADHandlers::HandleRewardBasedVideoRewarded);
    rewardBasedVideo.OnAdClosed.Remove(this, &GoogleADHandlers::HandleRewardBasedVideoClosed);
    rewardBasedVideo.OnAdLeavingApplication.Remove(this, &GoogleADHandlers::HandleRewardBasedVideoLeftApplication);
    rewardHandlersAttached_ = false;
}

// ---- showing -------------------------------------------------------------------

bool GoogleADHandlers::ShowInterstitial() {
    // The ad itself is asked, not isInterstitialLoaded, which is kept for readers such as the
    // façade.
    if (interstitial == nullptr || !interstitial->IsLoaded()) {
        Log::Info("Interstital ad is not loaded.!");
        return false;
    }
    Log::Info("Interstital ad is loaded.!");
    interstitial->Show();
    return true;
}

// A call that finds nothing loaded starts a request, so a later call can succeed once the video
// has arrived. It answers false even if that load finishes at once.
bool GoogleADHandlers::ShowRewardAd() {
    if (rewardBasedVideo.IsLoaded()) {
        Log::Info("Interstital ad is not loaded.11111!");
        rewardBasedVideo.Show();
        return true;
    }
    Log::Info("Interstital ad is not loaded.2222222!");
    RequestRewardBasedVideo();
    return false;
}

// Makes the same choice as ShowRewardAd, but the caller gets no answer and standard exceptions end
// here in the log, those from the fallback request included.
void GoogleADHandlers::ShowRewardBasedVideo() {
    static constexpr const char* kText = "Interstital ad is not eeeee.2222222!";
    try {
        const bool loaded = rewardBasedVideo.IsLoaded();
        Log::Info(std::string(kText) + BoolText(loaded));
        if (loaded)
            rewardBasedVideo.Show();
        else
            RequestRewardBasedVideo();
    } catch (const std::exception& error) {
        Log::Error(kText + ErrorFullText(error));
        Log::Error(ErrorFullText(error));
    }
}

void GoogleADHandlers::DestoryBannerAds() {
    if (bannerView == nullptr) return;
    bannerView->Destroy();
    bannerView.reset();
}

void GoogleADHandlers::DestoryIntertitialAds() {
    if (interstitial == nullptr) return;
    interstitial->Destroy();
    interstitial.reset();
}

// ---- rewarded-video events -----------------------------------------------------

void GoogleADHandlers::HandleRewardBasedVideoLoaded() {
    Log::Info("OnRewardAdLoaded HandleRewardBasedVideoLoaded");
    isRewardAdLoaded = true;
    rewardAdState = ADState::Loaded;
    onRewardAdLoaded.Raise();
    Log::Info("HandleRewardedAdLoaded event received");
    Log::Info("OnRewardAdLoaded HandleRewardBasedVideoFail66edToLoad");
}

void GoogleADHandlers::HandleRewardBasedVideoFailedToLoad(std::string message) {
    Log::Info("OnRewardAdLoaded HandleRewardBasedVideoFailedToLoad");
    isRewardAdLoaded = false;
    rewardAdState = ADState::Failed;
    onRewardAdFailedToLoad.Raise();
    Log::Info("HandleRewardedAdFailedToLoad event received with message: " + message);
    Log::Info("OnRewardAdLoaded HandleRewardBasedVideoFailedToLoad");
}

void GoogleADHandlers::HandleRewardBasedVideoOpened() {}

void GoogleADHandlers::HandleRewardBasedVideoStarted() {}

// The Reward value is ignored: what the user gets depends on who is subscribed to the two
// notifications. Unlocks are paid before the watermark, and isRewardAdLoaded stays as it is until
// the close event.
void GoogleADHandlers::HandleRewardBasedVideoRewarded(Reward) {
    rewardAdState = ADState::Null;
    Log::Info("User is rewarded.!");
    DoRewardByUnlockingEffect.Raise();
    DoRewardToUserWaterMark.Raise();
}

void GoogleADHandlers::HandleRewardBasedVideoClosed() {
    Log::Info("HandleRewardedAdClosed event received");
    rewardAdState = ADState::Null;
    onRewardAdClosed.Raise();
    // Cleared before the request at the end, so a load that completes at once can set it to true
    // and have it stay.
    isRewardAdLoaded = false;
    Log::Info("OnRewardAdLoaded HandleRewardBasedVideoClosed");
    // A video closed before its reward leaves the façade's subscriptions behind; without this, the
    // next video would pay out the old offer. A façade reward subscribed by an onRewardAdClosed
    // listener is dropped here as well.
    if (ADManager* facade = ADManager::Instance) {
        DoRewardToUserWaterMark.Remove(facade, &ADManager::RemoveWaterMark);
        DoRewardByUnlockingEffect.Remove(facade, &ADManager::RewardToUserByUnlockAnEffect);
    }
    RequestRewardBasedVideo();
}

void GoogleADHandlers::HandleRewardBasedVideoLeftApplication() { Log::Info("HandleAdLeftApplication event received"); }

// ---- banner and interstitial events --------------------------------------------

void GoogleADHandlers::HandleBannerAdLoaded() {
    Log::Info("HandleAdLoaded event received");
    Log::Info("OnRewardAdLoaded HandleRewardBasedVideoF55ailedToLoad");
}

void GoogleADHandlers::HandleOnAdLoaded() {
    Log::Info("HandleAdLoaded event received");
    isInterstitialLoaded = true;
    Log::Info("OnRewardAdLoaded HandleRewardBasedVideo44FailedToLoad");
}

void GoogleADHandlers::HandleOnAdFailedToLoad(std::string message) {
    Log::Info("HandleFailedToReceiveAd event received with message: " + message);
    Log::Info("OnRewardAdLoaded HandleRewardBasedVideoFailedToL33oad");
}

void GoogleADHandlers::HandleOnAdOpened() {
    Log::Info("HandleAdOpened event received");
    Log::Info("OnRewardAdLoaded HandleRewardBasedVideoFail11edToLoad");
}

void GoogleADHandlers::HandleOnAdClosed() {
    // Reset before the raise, because ADManager requests the next ad from inside it; resetting
    // afterwards could wipe out the loaded state of that new ad.
    isInterstitialLoaded = false;
    OnInterAdClosed.Raise();
    Log::Info("OnRewardAdLoaded HandleRewardBasedVideoFail22edToLoad");
}

void GoogleADHandlers::HandleOnAdLeavingApplication() { Log::Info("HandleAdLeavingApplication event received"); }

}  // namespace pulsereel
