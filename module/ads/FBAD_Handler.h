#pragma once
// One Audience Network interstitial: initialise the client, load an ad for the
// placement, show it once loaded; the ad is released when it closes and when the
// component goes. No screen of the module calls it.

#include <memory>
#include <string>

#include "engine/ads/AudienceNetworkClient.h"
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class _FBAD_Handler final : public Behaviour {
public:
    std::shared_ptr<AudienceInterstitialAd> interstitialAd;  ///< the current ad; default none
    bool isLoaded = false;    ///< loaded and not yet shown
    bool didClose = false;    ///< the last shown ad was closed
    std::string interstitialid = "desktop-audience-interstitial";  ///< placement id; a setting
    std::shared_ptr<AudienceAdView> adView;         ///< released when the component goes, never filled
    std::shared_ptr<AudienceAdView> adViewDilogue;  ///< released when the component goes, never filled

    void InitilizeData();
    /// A new interstitial for the placement, registered with `owner`, loading.
    void LoadInterstitial(const Handle<GameObject>& owner);
    /// Shows the loaded ad; false (and a log line) when none is loaded.
    bool ShowInterstitial();
    void DestoryIntertitialAds();
    void OnDestroy() override;

    static void Describe(FieldList<_FBAD_Handler>& f);
};

}  // namespace pulsereel
