/*
 * Simulates ad loads and shows as timed answers. Load and Show put closures in scheduled_, sorted
 * by due time; Advance moves the clock, takes out those now due and posts them to the main-thread
 * queue, where each runs if its listener still exists. playing_ describes the ad on show, from
 * Show until Advance takes out its closing answer. One mutex guards the clock, the settings, the
 * schedule and the records.
 */
#include "engine/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace pulsereel {

namespace {

TexturePtr SolidPicture(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    PixelBuffer pixels(width, height);
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
        pixels.rgba[i] = r;
        pixels.rgba[i + 1] = g;
        pixels.rgba[i + 2] = b;
        pixels.rgba[i + 3] = 255;
    }
    return std::make_shared<Texture>(std::move(pixels));
}

}  // namespace

NativeAdAssets AdSimulationSettings::SimulatedNativeAd() {
    NativeAdAssets ad;
    ad.adChoicesLogo = SolidPicture(16, 16, 0, 120, 255);
    ad.icon = SolidPicture(64, 64, 255, 140, 0);
    ad.images = {SolidPicture(320, 180, 40, 40, 40)};
    ad.starRating = 4.5;
    ad.headline = "Simulated ad";
    ad.body = "An ad served by the simulated network.";
    ad.callToAction = "Install";
    ad.store = "Simulated store";
    return ad;
}

SimulatedAdNetwork::SimulatedAdNetwork(MainThreadQueue& mainThread, AdSimulationSettings settings)
    : mainThread_(mainThread), settings_(std::move(settings)) {}

void SimulatedAdNetwork::Configure(AdSimulationSettings settings) {
    std::lock_guard lock(mutex_);
    settings_ = std::move(settings);
}

AdSimulationSettings SimulatedAdNetwork::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void SimulatedAdNetwork::Load(AdFormat format, std::string_view unitId, const AdRequest& request,
                              std::weak_ptr<AdListener> listener) {
    std::lock_guard lock(mutex_);
    if (received_.size() == kReceivedKept) received_.erase(received_.begin());
    received_.push_back({format, std::string(unitId), request, false});
    const double delay = settings_.loadDelaySeconds;
    // The empty id is tested before fill, so it gets its own message whatever the settings say.
    // Failures wait for the same delay as fills, so a listener is not answered from inside Load.
    if (unitId.empty()) {
        Schedule(delay, listener, [](AdListener& l) { l.OnFailedToLoad(AdSimulationSettings::kEmptyUnitIdMessage); });
    } else if (!settings_.fill) {
        Schedule(delay, listener, [](AdListener& l) { l.OnFailedToLoad(AdSimulationSettings::kNoFillMessage); });
    } else if (format == AdFormat::NativeAd) {
        // The assets are copied now, so a later Configure does not change an answer already
        // scheduled.
        Schedule(delay, listener, [assets = settings_.nativeAd](AdListener& l) { l.OnNativeFilled(assets); });
    } else {
        Schedule(delay, listener, [](AdListener& l) { l.OnFilled(); });
    }
}

void SimulatedAdNetwork::Show(AdFormat format, std::weak_ptr<AdListener> listener) {
    std::lock_guard lock(mutex_);
    if (received_.size() == kReceivedKept) received_.erase(received_.begin());
    received_.push_back({format, "", {}, true});
    // Even with no delay the answer waits for the next Advance. Equal due times keep the order of
    // scheduling, so the opening comes before the click and the start.
    Schedule(0, listener, [](AdListener& l) { l.OnOpening(); });
    if (settings_.userClicksAd) Schedule(0, listener, [](AdListener& l) { l.OnLeftApplication(); });
    const bool rewarded = format == AdFormat::RewardedVideo;
    const double playSeconds = rewarded ? settings_.rewardedPlaySeconds : settings_.interstitialShowSeconds;
    if (rewarded) {
        Schedule(0, listener, [](AdListener& l) { l.OnStarted(); });
        // The reward is scheduled before the close and falls due at the same moment, so it is
        // delivered first. Shown at 10 s with 5 s of play, both are due at 15 s and the order
        // number decides.
        if (settings_.grantReward)
            Schedule(playSeconds, listener, [reward = settings_.reward](AdListener& l) { l.OnRewarded(reward); }, Ending::Cancellable);
    }
    Schedule(playSeconds, listener, [](AdListener& l) { l.OnClosed(); }, Ending::Closes);
    playing_ = Playing{format, now_ + playSeconds, listener};
}

std::optional<ShownAd> SimulatedAdNetwork::Showing() const {
    std::lock_guard lock(mutex_);
    if (!playing_) return std::nullopt;
    return ShownAd{playing_->format, std::max(0.0, playing_->endsAt - now_)};
}

void SimulatedAdNetwork::CloseShown() {
    std::lock_guard lock(mutex_);
    if (!playing_) return;
    // Withdraws the unposted reward and the planned close but keeps plain answers, such as an
    // opening not yet posted, which then go out before the new close. A second call before the
    // next Advance erases the first call's close, so the listener still gets only one.
    std::erase_if(scheduled_, [](const auto& entry) { return entry.second.ending != Ending::None; });
    Schedule(0, playing_->listener, [](AdListener& l) { l.OnClosed(); }, Ending::Closes);
    // playing_ stays set until Advance takes the close out; until then Showing reports 0 seconds
    // left.
    playing_->endsAt = now_;
}

void SimulatedAdNetwork::Schedule(double delay, const std::weak_ptr<AdListener>& listener, Answer answer, Ending ending) {
    // The order number also keeps keys unique: without it, emplace would silently drop a second
    // answer due at the same time.
    scheduled_.emplace(std::pair{now_ + delay, nextOrder_++}, Scheduled{listener, std::move(answer), ending});
}

void SimulatedAdNetwork::Advance(double seconds) {
    std::lock_guard lock(mutex_);
    now_ += seconds;
    // Posting under the lock keeps the queue in raise order when several threads advance.
    while (!scheduled_.empty() && scheduled_.begin()->first.first <= now_) {
        Scheduled due = std::move(scheduled_.begin()->second);
        scheduled_.erase(scheduled_.begin());
        // Cleared when the close is posted, not when the listener handles it, so Showing can be
        // empty shortly before OnClosed runs.
        if (due.ending == Ending::Closes) playing_.reset();
        mainThread_.Post([listener = std::move(due.listener), answer = std::move(due.answer)] {
            // The strong reference keeps the ad alive through the call, even if its handler drops
            // the last other one.
            const std::shared_ptr<AdListener> target = listener.lock();
            if (target == nullptr) return;  // the ad object was released before its answer
            try {
                answer(*target);
            } catch (const std::exception& error) {
                Log::Error(std::string("Ad event handler failed: ") + error.what());
            }
        });
    }
}

double SimulatedAdNetwork::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

std::size_t SimulatedAdNetwork::PendingCount() const {
    std::lock_guard lock(mutex_);
    return scheduled_.size();
}

std::vector<ReceivedAdRequest> SimulatedAdNetwork::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

}  // namespace pulsereel
