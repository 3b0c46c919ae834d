/*
 * Passes load and show requests from ad objects to the AdNetwork and turns its later answers into
 * notifications. An ad object gives the network only a weak pointer to itself, so it must be owned
 * by a shared_ptr, and answers stop once its owner lets go. For interstitials and rewarded videos
 * a fill sets a loaded flag and Show clears it, so one fill allows one showing. The client creates
 * the ad objects, but keeps alive only the rewarded video.
 */
#include "engine/ads/AdMobClient.h"

#include <algorithm>

namespace pulsereel {

// ---- banner ------------------------------------------------------------------

BannerView::BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position)
    : network_(network), unitId_(std::move(unitId)), size_(size), position_(position) {}

void BannerView::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    network_.Load(AdFormat::Banner, unitId_, request, weak_from_this());
}

// Final for this object: later loads do nothing, and an answer to a load still under way is
// dropped. The network is not told, and no event is raised.
void BannerView::Destroy() {
    destroyed_ = true;
    shown_ = false;
}

void BannerView::OnFilled() {
    if (destroyed_) return;
    // Set before the event, so a handler that asks shown() or the client's ShownBanner sees the
    // new state.
    shown_ = true;
    OnAdLoaded.Raise();
}

// Leaves shown_ alone, so a banner that was filled earlier still counts as shown when a later load
// fails.
void BannerView::OnFailedToLoad(const std::string& message) {
    if (!destroyed_) OnAdFailedToLoad.Raise(message);
}

// ---- interstitial ------------------------------------------------------------

InterstitialAd::InterstitialAd(AdNetwork& network, std::string unitId)
    : network_(network), unitId_(std::move(unitId)) {}

void InterstitialAd::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    network_.Load(AdFormat::Interstitial, unitId_, request, weak_from_this());
}

void InterstitialAd::Show() {
    if (!IsLoaded()) return;
    // Cleared before the network is called, so a second Show, even from a handler raised during
    // that call, finds nothing to show. Another LoadAd and fill are needed first.
    loaded_ = false;
    network_.Show(AdFormat::Interstitial, weak_from_this());
}

void InterstitialAd::Destroy() {
    destroyed_ = true;
    loaded_ = false;
}

void InterstitialAd::OnFilled() {
    if (destroyed_) return;
    loaded_ = true;
    OnAdLoaded.Raise();
}

void InterstitialAd::OnFailedToLoad(const std::string& message) {
    if (!destroyed_) OnAdFailedToLoad.Raise(message);
}

void InterstitialAd::OnOpening() {
    if (!destroyed_) OnAdOpening.Raise();
}

void InterstitialAd::OnLeftApplication() {
    if (!destroyed_) OnAdLeavingApplication.Raise();
}

// An ad destroyed while it is open raises no closed event, so code that resumes on OnAdClosed must
// not count on it after Destroy.
void InterstitialAd::OnClosed() {
    if (!destroyed_) OnAdClosed.Raise();
}

// ---- rewarded video ----------------------------------------------------------

RewardBasedVideoAd::RewardBasedVideoAd(AdNetwork& network) : network_(network) {}

// The unit comes with each call because the one object serves every caller. The loaded flag is
// shared as well: a fill for any unit sets it, and Show does not say which unit it wants.
void RewardBasedVideoAd::LoadAd(const AdRequest& request, std::string_view unitId) {
    network_.Load(AdFormat::RewardedVideo, unitId, request, weak_from_this());
}

void RewardBasedVideoAd::Show() {
    if (!loaded_) return;
    loaded_ = false;
    network_.Show(AdFormat::RewardedVideo, weak_from_this());
}

void RewardBasedVideoAd::OnFilled() {
    loaded_ = true;
    OnAdLoaded.Raise();
}

// This and the answers below leave loaded_ untouched; only a fill and Show change it.
void RewardBasedVideoAd::OnFailedToLoad(const std::string& message) { OnAdFailedToLoad.Raise(message); }
void RewardBasedVideoAd::OnOpening() { OnAdOpening.Raise(); }
void RewardBasedVideoAd::OnStarted() { OnAdStarted.Raise(); }
void RewardBasedVideoAd::OnRewarded(const Reward& reward) { OnAdRewarded.Raise(reward); }
void RewardBasedVideoAd::OnLeftApplication() { OnAdLeavingApplication.Raise(); }
void RewardBasedVideoAd::OnClosed() { OnAdClosed.Raise(); }

// ---- native ------------------------------------------------------------------

bool UnifiedNativeAd::Register(Asset asset, const Handle<GameObject>& object) {
    // Refused before the list is touched, so an earlier registration for the asset stays in place.
    if (object == nullptr) return false;
    // Keeps one entry per asset: registering a second icon object replaces the first. One object
    // may still stand for several assets.
    std::erase_if(registered_, [asset](const auto& entry) { return entry.first == asset; });
    registered_.emplace_back(asset, object);
    return true;
}

bool UnifiedNativeAd::RegisterAdChoicesLogoGameObject(const Handle<GameObject>& object) {
    return Register(Asset::AdChoicesLogo, object);
}
bool UnifiedNativeAd::RegisterIconImageGameObject(const Handle<GameObject>& object) {
    return Register(Asset::Icon, object);
}
bool UnifiedNativeAd::RegisterHeadlineTextGameObject(const Handle<GameObject>& object) {
    return Register(Asset::Headline, object);
}
bool UnifiedNativeAd::RegisterBodyTextGameObject(const Handle<GameObject>& object) {
    return Register(Asset::Body, object);
}
bool UnifiedNativeAd::RegisterCallToActionGameObject(const Handle<GameObject>& object) {
    return Register(Asset::CallToAction, object);
}
bool UnifiedNativeAd::RegisterStoreGameObject(const Handle<GameObject>& object) {
    return Register(Asset::Store, object);
}

Handle<GameObject> UnifiedNativeAd::RegisteredObject(Asset asset) const {
    for (const auto& [registeredAsset, object] : registered_)
        if (registeredAsset == asset) return object;
    return nullptr;
}

// A tap counts once for each asset the object is registered for. An object registered as both icon
// and headline adds two entries, while an unregistered one adds none.
void UnifiedNativeAd::RecordClick(const Handle<GameObject>& object) {
    if (object == nullptr) return;
    for (const auto& [asset, registered] : registered_)
        if (registered == object) clicks_.push_back(asset);
}

int UnifiedNativeAd::Clicks(Asset asset) const { return static_cast<int>(std::count(clicks_.begin(), clicks_.end(), asset)); }

AdLoader::AdLoader(AdNetwork& network, std::string unitId) : network_(network), unitId_(std::move(unitId)) {}

void AdLoader::LoadAd(const AdRequest& request) {
    network_.Load(AdFormat::NativeAd, unitId_, request, weak_from_this());
}

// Each fill makes a new ad object and the loader keeps no reference, so a handler must store the
// pointer if the ad is to outlive the event.
void AdLoader::OnNativeFilled(const NativeAdAssets& assets) {
    OnUnifiedNativeAdLoaded.Raise(std::make_shared<UnifiedNativeAd>(assets));
}

void AdLoader::OnFailedToLoad(const std::string& message) { OnAdFailedToLoad.Raise(message); }

// ---- client ------------------------------------------------------------------

AdMobClient::AdMobClient(AdNetwork& network)
    : network_(network), rewardBasedVideo_(std::make_shared<RewardBasedVideoAd>(network)) {}

void AdMobClient::Initialize(std::string_view appId) { appId_ = appId; }

std::shared_ptr<BannerView> AdMobClient::CreateBannerView(std::string unitId, AdSize size, AdPosition position) {
    auto banner = std::make_shared<BannerView>(network_, std::move(unitId), size, position);
    // Held weakly, so the caller alone decides how long the banner lives. A new banner takes this
    // place at once, before it is filled, and ShownBanner then no longer finds an older one.
    lastBanner_ = banner;
    return banner;
}

std::shared_ptr<BannerView> AdMobClient::ShownBanner() const {
    std::shared_ptr<BannerView> banner = lastBanner_.lock();
    return banner != nullptr && banner->shown() ? banner : nullptr;
}

// The client keeps no pointer to the ad, so the caller must hold it for as long as answers are
// wanted.
std::shared_ptr<InterstitialAd> AdMobClient::CreateInterstitial(std::string unitId) {
    return std::make_shared<InterstitialAd>(network_, std::move(unitId));
}

std::shared_ptr<AdLoader> AdMobClient::CreateAdLoader(std::string unitId) {
    return std::make_shared<AdLoader>(network_, std::move(unitId));
}

}  // namespace pulsereel
