#pragma once
// The AdMob client: banner views, interstitials, the one shared rewarded-video
// object and native ad loaders, over an AdNetwork. Each ad object keeps what the
// module asks of it (loaded or not) and raises its events, as notifications, on
// the main thread when the network's answers arrive. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Notification.h"

namespace pulsereel {

class BannerView final : public AdListener, public std::enable_shared_from_this<BannerView> {
public:
    BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position);

    Notification<> OnAdLoaded;
    Notification<std::string> OnAdFailedToLoad;

    void LoadAd(const AdRequest& request);
    /// Removes the banner from the screen; later answers are dropped.
    void Destroy();

    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    /// Filled and not destroyed.
    bool shown() const { return shown_; }

    void OnFilled() override;
    void OnFailedToLoad(const std::string& message) override;

private:
    AdNetwork& network_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class InterstitialAd final : public AdListener, public std::enable_shared_from_this<InterstitialAd> {
public:
    InterstitialAd(AdNetwork& network, std::string unitId);

    Notification<> OnAdLoaded;
    Notification<std::string> OnAdFailedToLoad;
    Notification<> OnAdOpening;
    Notification<> OnAdClosed;
    Notification<> OnAdLeavingApplication;

    void LoadAd(const AdRequest& request);
    /// Filled and not yet shown.
    bool IsLoaded() const { return loaded_ && !destroyed_; }
    /// Shows a loaded ad (once); does nothing otherwise.
    void Show();
    /// Releases the ad; later answers are dropped.
    void Destroy();
    const std::string& unitId() const { return unitId_; }

    void OnFilled() override;
    void OnFailedToLoad(const std::string& message) override;
    void OnOpening() override;
    void OnLeftApplication() override;
    void OnClosed() override;

private:
    AdNetwork& network_;
    std::string unitId_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

class RewardBasedVideoAd final : public AdListener, public std::enable_shared_from_this<RewardBasedVideoAd> {
public:
    explicit RewardBasedVideoAd(AdNetwork& network);

    Notification<> OnAdLoaded;
    Notification<std::string> OnAdFailedToLoad;
    Notification<> OnAdOpening;
    Notification<> OnAdStarted;
    Notification<Reward> OnAdRewarded;
    Notification<> OnAdClosed;
    Notification<> OnAdLeavingApplication;

    void LoadAd(const AdRequest& request, std::string_view unitId);
    /// A video is filled and not yet shown.
    bool IsLoaded() const { return loaded_; }
    /// Plays a loaded video (once); does nothing otherwise.
    void Show();

    void OnFilled() override;
    void OnFailedToLoad(const std::string& message) override;
    void OnOpening() override;
    void OnStarted() override;
    void OnRewarded(const Reward& reward) override;
    void OnLeftApplication() override;
    void OnClosed() override;

private:
    AdNetwork& network_;
    bool loaded_ = false;
};

/// A loaded native ad: its assets, and the registration of the scene objects that
/// show them, so that taps on an object count for its asset.
class UnifiedNativeAd {
public:
    explicit UnifiedNativeAd(NativeAdAssets assets) : assets_(std::move(assets)) {}

    TexturePtr GetAdChoicesLogoTexture() const { return assets_.adChoicesLogo; }
    TexturePtr GetIconTexture() const { return assets_.icon; }
    const std::vector<TexturePtr>& GetImageTextures() const { return assets_.images; }
    /// Negative when the ad has no rating.
    double GetStarRating() const { return assets_.starRating; }
    const std::string& GetHeadlineText() const { return assets_.headline; }
    const std::string& GetBodyText() const { return assets_.body; }
    const std::string& GetCallToActionText() const { return assets_.callToAction; }
    const std::string& GetStore() const { return assets_.store; }

    /// Each registration answers whether it took: the object must be live.
    bool RegisterAdChoicesLogoGameObject(const Handle<GameObject>& object);
    bool RegisterIconImageGameObject(const Handle<GameObject>& object);
    bool RegisterHeadlineTextGameObject(const Handle<GameObject>& object);
    bool RegisterBodyTextGameObject(const Handle<GameObject>& object);
    bool RegisterCallToActionGameObject(const Handle<GameObject>& object);
    bool RegisterStoreGameObject(const Handle<GameObject>& object);

    enum class Asset { AdChoicesLogo, Icon, Headline, Body, CallToAction, Store };
    /// The object registered for an asset, or null.
    Handle<GameObject> RegisteredObject(Asset asset) const;
    /// A tap on the tap area of `object`: counts for the asset it is registered for, if any.
    void RecordClick(const Handle<GameObject>& object);
    /// Taps counted for an asset.
    int Clicks(Asset asset) const;

private:
    bool Register(Asset asset, const Handle<GameObject>& object);

    NativeAdAssets assets_;
    std::vector<std::pair<Asset, Handle<GameObject>>> registered_;
    std::vector<Asset> clicks_;
};

class AdLoader final : public AdListener, public std::enable_shared_from_this<AdLoader> {
public:
    /// A loader for unified native ads of one unit.
    AdLoader(AdNetwork& network, std::string unitId);

    Notification<std::shared_ptr<UnifiedNativeAd>> OnUnifiedNativeAdLoaded;
    Notification<std::string> OnAdFailedToLoad;

    void LoadAd(const AdRequest& request);

    void OnNativeFilled(const NativeAdAssets& assets) override;
    void OnFailedToLoad(const std::string& message) override;

private:
    AdNetwork& network_;
    std::string unitId_;
};

class AdMobClient {
public:
    explicit AdMobClient(AdNetwork& network);

    /// Initialises the client for an application; ads may be created before or after.
    void Initialize(std::string_view appId);
    const std::string& appId() const { return appId_; }

    std::shared_ptr<BannerView> CreateBannerView(std::string unitId, AdSize size, AdPosition position);
    /// The banner made last, while it is on the screen (filled and not destroyed).
    std::shared_ptr<BannerView> ShownBanner() const;
    /// A new interstitial per call; each loads and shows once.
    std::shared_ptr<InterstitialAd> CreateInterstitial(std::string unitId);
    /// The client's one rewarded-video object, shared by every caller.
    RewardBasedVideoAd& RewardBasedVideo() { return *rewardBasedVideo_; }
    std::shared_ptr<AdLoader> CreateAdLoader(std::string unitId);

private:
    AdNetwork& network_;
    std::string appId_;
    std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo_;
    std::weak_ptr<BannerView> lastBanner_;
};

}  // namespace pulsereel
