#pragma once
// The ad network of the desktop program and the tests: a state machine on its
// own clock. A load is answered after loadDelaySeconds with a fill or a failure;
// a shown interstitial opens and closes after interstitialShowSeconds; a shown
// rewarded video opens, starts, plays for rewardedPlaySeconds, then grants the
// reward (or not) and closes. Advance moves the clock and may be called from any
// thread (the frame loop or a simulation thread); every answer due is posted to
// the main-thread queue in the order raised, so the module sees it on the main
// thread at the start of a frame.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/core/MainThreadQueue.h"

namespace pulsereel {

struct AdSimulationSettings {
    static constexpr const char* kNoFillMessage = "No fill";
    static constexpr const char* kEmptyUnitIdMessage = "Invalid request: the ad unit id is empty";

    bool fill = true;                      ///< loads are filled; false: every load fails with kNoFillMessage
    double loadDelaySeconds = 0.5;         ///< seconds from a load to its answer
    double interstitialShowSeconds = 3;    ///< seconds a shown interstitial stays open
    double rewardedPlaySeconds = 5;        ///< seconds a rewarded video plays
    bool grantReward = true;               ///< the user watches to the end and earns the reward
    bool userClicksAd = false;             ///< the user taps every shown ad and leaves the app
    Reward reward{"coins", 1};             ///< what a rewarded video grants
    NativeAdAssets nativeAd = SimulatedNativeAd();  ///< what a native load fills with

    /// A complete native ad with small solid pictures.
    static NativeAdAssets SimulatedNativeAd();
};

/// The full-screen ad the network is playing, for the screen that shows it.
struct ShownAd {
    AdFormat format = AdFormat::Interstitial;
    double secondsLeft = 0;  ///< until a rewarded video's reward and close, or an interstitial's close
};

/// A load or show the network received, for inspection by the program and tests.
struct ReceivedAdRequest {
    AdFormat format;
    std::string unitId;     ///< "" for shows
    AdRequest request;
    bool show = false;
};

class SimulatedAdNetwork final : public AdNetwork {
public:
    /// A long run makes a request per closed ad; the record is for inspection only.
    static constexpr std::size_t kReceivedKept = 256;

    explicit SimulatedAdNetwork(MainThreadQueue& mainThread, AdSimulationSettings settings = {});

    /// Thread-safe; applies to loads and shows made from now on.
    void Configure(AdSimulationSettings settings);
    AdSimulationSettings settings() const;

    void Load(AdFormat format, std::string_view unitId, const AdRequest& request,
              std::weak_ptr<AdListener> listener) override;
    void Show(AdFormat format, std::weak_ptr<AdListener> listener) override;

    /// The full-screen ad being played (shown and not yet closed), if any. Thread-safe.
    std::optional<ShownAd> Showing() const;
    /// The user's close control on the ad being played: it closes now, and a rewarded
    /// video closed before its end grants no reward. Thread-safe.
    void CloseShown();

    /// Moves the network's clock by `seconds` and posts every answer now due, oldest
    /// first (answers due at the same time in the order they were scheduled). Thread-safe.
    void Advance(double seconds);
    double now() const;
    /// Answers scheduled and not yet posted.
    std::size_t PendingCount() const;
    /// The last kReceivedKept loads and shows received, oldest first.
    std::vector<ReceivedAdRequest> Received() const;

private:
    using Answer = std::function<void(AdListener&)>;
    /// What an answer does to the ad being played.
    enum class Ending { None, Cancellable, Closes };
    struct Scheduled {
        std::weak_ptr<AdListener> listener;
        Answer answer;
        Ending ending = Ending::None;
    };
    struct Playing {
        AdFormat format;
        double endsAt;
        std::weak_ptr<AdListener> listener;
    };
    /// Caller holds mutex_.
    void Schedule(double delay, const std::weak_ptr<AdListener>& listener, Answer answer, Ending ending = Ending::None);

    MainThreadQueue& mainThread_;
    mutable std::mutex mutex_;
    AdSimulationSettings settings_;
    double now_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::map<std::pair<double, std::uint64_t>, Scheduled> scheduled_;  // by (due, order)
    std::vector<ReceivedAdRequest> received_;
    std::optional<Playing> playing_;
};

}  // namespace pulsereel
