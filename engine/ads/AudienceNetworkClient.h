#pragma once
// The Audience Network client: interstitials for a placement id, over an
// AdNetwork. Its ads report through callbacks the caller sets (one each, as that
// client does), called on the main thread. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/ads/AdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace pulsereel {

class AudienceInterstitialAd final : public AdListener, public std::enable_shared_from_this<AudienceInterstitialAd> {
public:
    AudienceInterstitialAd(AdNetwork& network, std::string placementId);

    std::function<void()> InterstitialAdDidLoad;
    std::function<void(std::string)> InterstitialAdDidFailWithError;
    std::function<void()> InterstitialAdWillLogImpression;
    std::function<void()> InterstitialAdDidClick;
    std::function<void()> InterstitialAdDidClose;
    /// The ad's activity went away without a close; the simulated network never does this.
    std::function<void()> InterstitialAdActivityDestroyed;

    /// The scene object the ad belongs to.
    void Register(const Handle<GameObject>& owner) { owner_ = owner; }
    const Handle<GameObject>& owner() const { return owner_; }
    void LoadAd();
    /// Shows a loaded ad (once); false when none is loaded or the ad is released.
    bool Show();
    /// Releases the ad; later answers are dropped.
    void Dispose();
    bool disposed() const { return disposed_; }
    const std::string& placementId() const { return placementId_; }

    void OnFilled() override;
    void OnFailedToLoad(const std::string& message) override;
    void OnOpening() override;
    void OnLeftApplication() override;
    void OnClosed() override;

private:
    template <class... Args>
    void Call(const std::function<void(Args...)>& callback, Args... args) const;

    AdNetwork& network_;
    std::string placementId_;
    Handle<GameObject> owner_;
    bool loaded_ = false;
    bool disposed_ = false;
};

/// An Audience Network banner view; the module only ever releases one.
class AudienceAdView {
public:
    void Dispose() { disposed_ = true; }
    bool disposed() const { return disposed_; }

private:
    bool disposed_ = false;
};

class AudienceNetworkClient {
public:
    explicit AudienceNetworkClient(AdNetwork& network) : network_(network) {}

    void Initialize() { initialized_ = true; }
    bool initialized() const { return initialized_; }
    std::shared_ptr<AudienceInterstitialAd> CreateInterstitial(std::string placementId);

private:
    AdNetwork& network_;
    bool initialized_ = false;
};

}  // namespace pulsereel
