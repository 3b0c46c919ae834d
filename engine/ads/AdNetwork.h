#pragma once
// What an ad client asks of the ad network behind it, and how the network
// answers. The clients (AdMobClient, AudienceNetworkClient) keep the state the
// module sees (loaded or not) and turn answers into their events; the network
// fills or refuses loads and plays shown ads. Answers reach the main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace pulsereel {

enum class AdFormat { Banner, Interstitial, RewardedVideo, NativeAd, AudienceInterstitial };

/// A request as the client builds it; test devices are served test ads.
struct AdRequest {
    std::vector<std::string> testDevices;  ///< device ids; default none
};

/// Banner size in the client's density-independent units.
struct AdSize {
    int width = 0;   ///< units; default 0
    int height = 0;  ///< units; default 0
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

enum class AdPosition { Top, Bottom };

/// What the user earned by watching a rewarded video.
struct Reward {
    std::string type;  ///< reward type named by the ad unit; default ""
    double amount = 0; ///< default 0
};

/// The assets of one native ad; what an ad lacks stays empty (rating negative).
struct NativeAdAssets {
    TexturePtr adChoicesLogo;          ///< default none
    TexturePtr icon;                   ///< default none
    std::vector<TexturePtr> images;    ///< default none
    double starRating = -1;            ///< stars, 0 to 5; negative when the ad has none
    std::string headline;              ///< default ""
    std::string body;                  ///< default ""
    std::string callToAction;          ///< default ""
    std::string store;                 ///< default ""
};

/// The network's answers to one ad; called on the main thread, in the order raised.
class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void OnFilled() {}
    /// A native ad filled with these assets (native loads answer this instead of OnFilled).
    virtual void OnNativeFilled(const NativeAdAssets& /*assets*/) {}
    virtual void OnFailedToLoad(const std::string& /*message*/) {}
    virtual void OnOpening() {}
    virtual void OnStarted() {}
    virtual void OnRewarded(const Reward& /*reward*/) {}
    /// The user tapped the shown ad and left the app.
    virtual void OnLeftApplication() {}
    virtual void OnClosed() {}
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    /// Answers later with a fill or a failure. A listener that is gone by then is skipped.
    virtual void Load(AdFormat format, std::string_view unitId, const AdRequest& request,
                      std::weak_ptr<AdListener> listener) = 0;
    /// Plays a filled ad: opening, then (rewarded) started and perhaps rewarded, then closed.
    virtual void Show(AdFormat format, std::weak_ptr<AdListener> listener) = 0;
};

}  // namespace pulsereel
