/*
 * Turns a network's listener answers into the callbacks a caller sets on an interstitial. LoadAd
 * hands the network a weak reference, OnFilled marks the ad loaded, and Show spends that mark, so
 * a second show needs another fill. After Dispose, answers still on their way no longer reach the
 * callbacks.
 */
#include "engine/ads/AudienceNetworkClient.h"

namespace pulsereel {

AudienceInterstitialAd::AudienceInterstitialAd(AdNetwork& network, std::string placementId)
    : network_(network), placementId_(std::move(placementId)) {}

template <class... Args>
void AudienceInterstitialAd::Call(const std::function<void(Args...)>& callback, Args... args) const {
    if (!disposed_ && callback) callback(args...);
}

void AudienceInterstitialAd::LoadAd() {
    if (disposed_) return;
    // weak_from_this is empty unless a shared_ptr owns the ad, which is why CreateInterstitial
    // uses make_shared.
    network_.Load(AdFormat::AudienceInterstitial, placementId_, {}, weak_from_this());
}

bool AudienceInterstitialAd::Show() {
    if (!loaded_ || disposed_) return false;
    loaded_ = false;
    network_.Show(AdFormat::AudienceInterstitial, weak_from_this());
    return true;
}

void AudienceInterstitialAd::Dispose() {
    disposed_ = true;
    loaded_ = false;
}

void AudienceInterstitialAd::OnFilled() {
    if (disposed_) return;
    // Set before the callback, so a handler can call Show from within InterstitialAdDidLoad.
    loaded_ = true;
    Call(InterstitialAdDidLoad);
}

void AudienceInterstitialAd::OnFailedToLoad(const std::string& message) { Call(InterstitialAdDidFailWithError, message); }
void AudienceInterstitialAd::OnOpening() { Call(InterstitialAdWillLogImpression); }
void AudienceInterstitialAd::OnLeftApplication() { Call(InterstitialAdDidClick); }
void AudienceInterstitialAd::OnClosed() { Call(InterstitialAdDidClose); }

std::shared_ptr<AudienceInterstitialAd> AudienceNetworkClient::CreateInterstitial(std::string placementId) {
    return std::make_shared<AudienceInterstitialAd>(network_, std::move(placementId));
}

}  // namespace pulsereel
