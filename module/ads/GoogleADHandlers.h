#pragma once
// The AdMob handler: talks to the AdMob client for the ad façade, keeps the load
// state of each ad and passes the client's events on as the module's own
// notifications. A plain object owned by ADManager; main thread only.

#include <array>
#include <memory>
#include <string>

#include "engine/ads/AdMobClient.h"
#include "engine/core/Notification.h"
#include "module/ads/ADState.h"
#include "module/ads/AdSettings.h"

namespace pulsereel {

class GoogleADHandlers {
public:
    /// Banner size from creation until the first banner request.
    static constexpr AdSize kInitialBannerSize{350, 56};
    /// Banner size of every banner request.
    static constexpr AdSize kBannerSize{360, 56};

    /// Initialises the client with the settings' application id and takes its shared
    /// rewarded-video object.
    GoogleADHandlers(AdMobClient& client, const AdSettings& settings);
    /// Leaves the shared rewarded-video object, which outlives the handler.
    ~GoogleADHandlers();
    GoogleADHandlers(const GoogleADHandlers&) = delete;
    GoogleADHandlers& operator=(const GoogleADHandlers&) = delete;

    std::shared_ptr<BannerView> bannerView;      ///< the current banner; default none
    std::shared_ptr<InterstitialAd> interstitial; ///< the current interstitial, a new one per request
    RewardBasedVideoAd& rewardBasedVideo;        ///< the client's one rewarded-video object
    bool isInterstitialLoaded = false;           ///< loaded and not yet closed
    bool isRewardAdLoaded = false;               ///< loaded and not yet closed or failed
    ADState rewardAdState = ADState::Null;      ///< load state of the rewarded video; default Null
    std::string appId;                           ///< application id the client was initialised with
    std::string adUnitIdBanner;                  ///< "" until the host sends it
    std::string adUnitIdInterstitial;            ///< "" until the host sends it
    std::string adUnitIdRewarded;                ///< "" until the host sends it

    Notification<> DoRewardByUnlockingEffect;    ///< the user earned a reward
    Notification<> DoRewardToUserWaterMark;      ///< raised right after DoRewardByUnlockingEffect
    Notification<> onRewardAdLoaded;
    Notification<> onRewardAdFailedToLoad;
    Notification<> onRewardAdClosed;
    Notification<> OnInterAdClosed;

    AdSize adSize = kInitialBannerSize;          ///< banner size; kBannerSize from the first banner request on

    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    bool ShowInterstitial();
    /// Shows a loaded rewarded video; otherwise requests one and answers false.
    bool ShowRewardAd();
    void ShowRewardBasedVideo();
    void DestoryBannerAds();
    void DestoryIntertitialAds();

    // Rewarded-video events.
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(std::string message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(Reward reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();
    // Banner events.
    void HandleBannerAdLoaded();
    // Interstitial events.
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(std::string message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();

private:
    AdRequest TestDeviceRequest() const;
    void AttachRewardHandlers();
    void DetachRewardHandlers();

    AdMobClient& client_;
    std::array<std::string, 2> testDevices_;
    bool rewardHandlersAttached_ = false;
};

}  // namespace pulsereel
