#pragma once
// Fills a panel of its screen with an AdMob native ad: the ad is requested on the
// component's first frame (with a host attached) and each asset it brings goes
// onto its scene object, registered with the client so that taps on the object
// count for that asset. What the ad lacks is skipped; a failed load leaves the
// panel as the scene made it.

#include <memory>
#include <string>

#include "engine/ads/AdMobClient.h"
#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class GoogleNativeAd final : public Behaviour {
public:
    static inline GoogleNativeAd* instance = nullptr;

    std::string appId = "ca-app-pub-0000000000000000~0000000000";  ///< AdMob application id; a setting
    std::string nativeId = "desktop-native";  ///< AdMob native ad unit id; a setting
    std::shared_ptr<UnifiedNativeAd> nativeAd; ///< the loaded ad; default none
    bool unifiedNativeAdLoaded = false;       ///< an ad has arrived and is not yet shown
    Handle<GameObject> adChoiceTexture;       ///< raw image: the AdChoices logo
    Handle<GameObject> appIcon;               ///< raw image: the advertiser's icon
    Handle<GameObject> bigImage;              ///< raw image: the main picture
    Handle<GameObject> headlines;             ///< text: the headline
    Handle<GameObject> store;                 ///< text: the store's name
    Handle<GameObject> bodyText;              ///< text: the body
    Handle<GameObject> buttonText;            ///< text: the call to action
    Handle<GameObject> starRating;            ///< one child per star, hidden at start
    Notification<> OnNativeAdLoaded;          ///< an ad has arrived

    void Awake() override;
    /// Initialises the client and requests the ad (with a host attached only).
    void Start() override;
    void OnDestroy() override;

    void RequestNativeAd();
    void HandleUnifiedNativeAdLoaded(std::shared_ptr<UnifiedNativeAd> ad);
    void HandleNativeAdFailedToLoad(std::string message);
    /// Puts the loaded ad's assets onto the panel.
    void SetNativeAdData();

    static void Describe(FieldList<GoogleNativeAd>& f);

private:
    /// Makes `object` tappable; its taps count for the asset it is registered for.
    void AddTapArea(const Handle<GameObject>& object);

    std::shared_ptr<AdLoader> loader_;
};

}  // namespace pulsereel
