#pragma once
// The ad façade: the one persistent entry point to the ads. It owns the AdMob
// handler (made on its first frame), forwards the requests and shows of the other
// screens to it, and turns a rewarded video into what the user watched it for: the
// unlock of a transition, theme or template, or no watermark on the next recording.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "engine/data/Reflection.h"
#include "module/ads/ADState.h"
#include "module/ads/AdSettings.h"
#include "module/ads/GoogleADHandlers.h"

namespace pulsereel {

class ADManager final : public Behaviour {
public:
    /// Offer ids up to this one are transitions; above it, themes.
    static constexpr int kLastTransitionOfferId = 50;

    static inline ADManager* Instance = nullptr;

    AdSettings settings;                          ///< read on the first frame
    std::unique_ptr<GoogleADHandlers> googleHanlder;  ///< made on the first frame
    Notification<> OnInterAdClosed;               ///< an interstitial has been closed

    /// The handler's load states; they throw NullReferenceError before the first frame.
    ADState rewardADState() const { return Handler().rewardAdState; }
    bool isInterGoogleAdLoaded() const { return Handler().isInterstitialLoaded; }
    bool isRewardAdLoaded() const { return Handler().isRewardAdLoaded; }

    /// The first one becomes Instance and survives scene changes; a later copy
    /// destroys itself at once.
    void Awake() override;
    /// Makes the handler and requests the first interstitial.
    void Start() override;
    void OnDestroy() override;

    void LoadGoogleInterAd();
    void LoadGoogleInterstitialAd();
    void LoadBannerAds();
    void LoadGoogleBannerAd();
    void LoadRewardAd();
    bool ShowGoogleInterstitialAds();
    bool ShowRewardAds();
    void DestoryBannerAds();
    /// The reward dispatch, attached to the handler's DoRewardByUnlockingEffect.
    void RewardToUserByUnlockAnEffect();
    /// The watermark reward, attached to the handler's DoRewardToUserWaterMark: hides the
    /// editor's watermark button (when the editor is up) and marks the next recording.
    void RemoveWaterMark();
    /// Attached to the handler's OnInterAdClosed.
    void OnGoogleInerAdClosed();

    static void Describe(FieldList<ADManager>& f);

private:
    GoogleADHandlers& Handler() const;
};

}  // namespace pulsereel
