/*
 * Runs the simulated ad network through the AdMob and Audience Network clients and checks which
 * callbacks arrive, in what order and on which thread. A request waits in the network until enough
 * time has been advanced, its answer is then put on the main-thread queue, and the ad's handlers
 * run when that queue is drained. The first tests step time and queue by hand and collect
 * callbacks as strings in one list. The later ones let a running engine, or the platform's own
 * simulation thread, do the stepping.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdMobClient.h"
#include "engine/ads/AdPlatform.h"
#include "engine/ads/AudienceNetworkClient.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/MainThreadQueue.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

// The step lengths in the tests are built around these times: 0.49 s falls just short of a load,
// 1.9 s just short of an interstitial's close and 2.9 s just short of a reward. Changing one means
// changing those steps too.
AdSimulationSettings QuickAds() {
    AdSimulationSettings s;
    s.loadDelaySeconds = 0.5;
    s.interstitialShowSeconds = 2;
    s.rewardedPlaySeconds = 3;
    return s;
}

// A network stepped by hand on the test's thread, with the client over it.
class NetworkTest : public ::testing::Test {
protected:
    // The declaration order matters: the network is built on the queue and the client on the
    // network, and destruction runs the other way round.
    MainThreadQueue queue;
    SimulatedAdNetwork network{queue, QuickAds()};
    AdMobClient client{network};
    std::vector<std::string> events;

    // Advancing makes due answers ready and draining delivers them on the calling thread. Step(0)
    // therefore delivers what is already queued without letting time pass.
    void Step(double seconds) {
        network.Advance(seconds);
        queue.Drain();
    }
    // The event name is copied into the handler, but the list is reached through the fixture, so
    // the handler must not be called after the fixture is gone.
    std::function<void()> Note(std::string event) {
        return [this, event] { events.push_back(event); };
    }
    std::function<void(std::string)> NoteMessage(std::string event) {
        return [this, event](std::string message) { events.push_back(event + ": " + message); };
    }
    // Handlers are added, not replaced, so watching the same ad twice would record each of its
    // events twice.
    void Watch(InterstitialAd& ad) {
        ad.OnAdLoaded.Add(Note("loaded"));
        ad.OnAdFailedToLoad.Add(NoteMessage("failed"));
        ad.OnAdOpening.Add(Note("opening"));
        ad.OnAdClosed.Add(Note("closed"));
        ad.OnAdLeavingApplication.Add(Note("left"));
    }
    void Watch(RewardBasedVideoAd& ad) {
        ad.OnAdLoaded.Add(Note("loaded"));
        ad.OnAdFailedToLoad.Add(NoteMessage("failed"));
        ad.OnAdOpening.Add(Note("opening"));
        ad.OnAdStarted.Add(Note("started"));
        // The amount is cut to a whole number so that the recorded text is predictable, as in
        // "rewarded gems 3".
        ad.OnAdRewarded.Add(std::function<void(Reward)>(
            [this](Reward r) { events.push_back("rewarded " + r.type + " " + std::to_string(int(r.amount))); }));
        ad.OnAdClosed.Add(Note("closed"));
        ad.OnAdLeavingApplication.Add(Note("left"));
    }
};

TEST_F(NetworkTest, LoadAnswersAfterItsDelayOnlyWhenTheQueueIsDrained) {
    auto ad = client.CreateInterstitial("inter-unit");
    Watch(*ad);
    ad->LoadAd({});
    Step(0.49);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ad->IsLoaded());
    // 0.49 and 0.01 add up to the 0.5 s delay. Advancing without draining separates the moment an
    // answer is due from the moment the ad learns of it.
    network.Advance(0.01);
    EXPECT_TRUE(events.empty()) << "answers reach the ad only through the main-thread queue";
    queue.Drain();
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(network.PendingCount(), 0u);
}

TEST_F(NetworkTest, FailuresCarryTheirMessage) {
    struct Case {
        bool fill;
        std::string unitId;
        std::string message;
    };
    // The third case has both faults at once and shows the precedence: an empty unit ID is
    // reported ahead of missing fill.
    for (const Case& c : {Case{false, "inter-unit", AdSimulationSettings::kNoFillMessage},
                          Case{true, "", AdSimulationSettings::kEmptyUnitIdMessage},
                          Case{false, "", AdSimulationSettings::kEmptyUnitIdMessage}}) {
        AdSimulationSettings s = QuickAds();
        s.fill = c.fill;
        network.Configure(s);
        events.clear();
        auto ad = client.CreateInterstitial(c.unitId);
        Watch(*ad);
        ad->LoadAd({});
        Step(0.5);
        EXPECT_EQ(events, std::vector<std::string>{"failed: " + c.message}) << c.fill << " '" << c.unitId << "'";
        EXPECT_FALSE(ad->IsLoaded());
    }
}

TEST_F(NetworkTest, ShownInterstitialOpensThenClosesOnceAfterItsTime) {
    auto ad = client.CreateInterstitial("inter-unit");
    Watch(*ad);
    ad->Show();  // not loaded: nothing happens
    Step(1);
    EXPECT_TRUE(events.empty());
    ad->LoadAd({});
    Step(0.5);
    ad->Show();
    ad->Show();  // consumed by the first show
    EXPECT_FALSE(ad->IsLoaded());
    // The opening event also travels through the queue, so it needs a drain though no time has to
    // pass. The second Show adds no second opening.
    Step(0);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening"}));
    Step(1.9);
    EXPECT_EQ(events.size(), 2u);
    Step(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
    // A long further wait shows that the close is not repeated.
    Step(10);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(NetworkTest, RewardedVideoPlaysThenGrantsOrNotAndCloses) {
    for (bool grant : {true, false}) {
        AdSimulationSettings s = QuickAds();
        s.grantReward = grant;
        s.reward = {"gems", 3};
        network.Configure(s);
        events.clear();
        RewardBasedVideoAd& video = client.RewardBasedVideo();
        Watch(video);
        video.LoadAd({}, "reward-unit");
        Step(0.5);
        ASSERT_TRUE(video.IsLoaded());
        video.Show();
        EXPECT_FALSE(video.IsLoaded());
        // At 2.9 of 3 seconds the video has opened and started, but neither the reward nor the
        // close may have come yet.
        Step(2.9);
        EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "started"}));
        Step(0.1);
        std::vector<std::string> expected{"loaded", "opening", "started"};
        // The reward must come before the close. Without a grant the video still closes, and the
        // missing reward event is the only difference.
        if (grant) expected.push_back("rewarded gems 3");
        expected.push_back("closed");
        EXPECT_EQ(events, expected) << grant;
        // The video belongs to the client and not to this round, so its handlers are cleared; left
        // in place, they would record the second round's events twice.
        video.OnAdLoaded.Clear();
        video.OnAdFailedToLoad.Clear();
        video.OnAdOpening.Clear();
        video.OnAdStarted.Clear();
        video.OnAdRewarded.Clear();
        video.OnAdClosed.Clear();
        video.OnAdLeavingApplication.Clear();
    }
}

TEST_F(NetworkTest, UserTappingAShownAdLeavesTheApplication) {
    AdSimulationSettings s = QuickAds();
    s.userClicksAd = true;
    network.Configure(s);
    auto ad = client.CreateInterstitial("inter-unit");
    Watch(*ad);
    ad->LoadAd({});
    Step(0.5);
    ad->Show();
    // One step covers the whole show, so all remaining events come out of a single drain and their
    // order in the list is what is tested.
    Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "left", "closed"}));
}

TEST_F(NetworkTest, ReleasedOrDestroyedAdsDropTheirLateAnswers) {
    auto destroyed = client.CreateInterstitial("inter-unit");
    Watch(*destroyed);
    destroyed->LoadAd({});
    destroyed->Destroy();
    auto released = client.CreateInterstitial("inter-unit");
    released->LoadAd({});
    // Dropping the last reference while a request is under way must be harmless: the answer falls
    // due in the step below and finds no ad to go to.
    released.reset();
    auto banner = client.CreateBannerView("banner-unit", {360, 56}, AdPosition::Bottom);
    banner->OnAdLoaded.Add(Note("banner loaded"));
    banner->LoadAd({});
    banner->Destroy();
    Step(1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(destroyed->IsLoaded());
    EXPECT_FALSE(banner->shown());
    // The three earlier requests were recorded even though their answers were dropped. Loading
    // again after Destroy must not add a fourth.
    destroyed->LoadAd({});
    Step(1);
    EXPECT_EQ(network.Received().size(), 3u) << "a destroyed ad makes no more requests";
}

TEST_F(NetworkTest, RequestsAreRecordedWithTheirUnitAndTestDevices) {
    auto banner = client.CreateBannerView("banner-unit", {360, 56}, AdPosition::Bottom);
    banner->LoadAd(AdRequest{{"device-a", "device-b"}});
    client.RewardBasedVideo().LoadAd({}, "reward-unit");
    // This is a copy taken before any time has passed, which shows that requests are recorded when
    // they are made and not when they are answered.
    const auto received = network.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].format, AdFormat::Banner);
    EXPECT_EQ(received[0].unitId, "banner-unit");
    EXPECT_EQ(received[0].request.testDevices, (std::vector<std::string>{"device-a", "device-b"}));
    EXPECT_EQ(received[1].format, AdFormat::RewardedVideo);
    EXPECT_TRUE(received[1].request.testDevices.empty());
    Step(0.5);
    EXPECT_TRUE(banner->shown());
    // With the two requests above, this goes two past the limit, so the record has to let entries
    // go to stay at kReceivedKept.
    for (std::size_t i = 0; i < SimulatedAdNetwork::kReceivedKept; ++i) banner->LoadAd({});
    EXPECT_EQ(network.Received().size(), SimulatedAdNetwork::kReceivedKept);
}

TEST_F(NetworkTest, AnswersRaisedFromAnotherThreadArriveInOrder) {
    constexpr int kAds = 200;
    std::vector<std::shared_ptr<BannerView>> banners;
    // Only the draining thread touches this list, because handlers run inside Drain; that is why
    // it needs no lock although another thread advances the network.
    std::vector<int> seen;
    std::atomic<bool> done = false;
    std::thread simulation([&] {
        while (!done) network.Advance(0.01);
    });
    for (int i = 0; i < kAds; ++i) {
        auto banner = client.CreateBannerView("banner-" + std::to_string(i), {360, 56}, AdPosition::Bottom);
        banner->OnAdLoaded.Add(std::function<void()>([&seen, i] { seen.push_back(i); }));
        banner->LoadAd({});
        // The banners are kept alive until the end, since a released ad drops its answer and the
        // count would never be reached.
        banners.push_back(banner);
        queue.Drain();
    }
    // The deadline turns a lost answer into a failed count instead of an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (seen.size() < kAds && std::chrono::steady_clock::now() < deadline) queue.Drain();
    done = true;
    // The thread is joined before the first assertion: a failing ASSERT returns at once, and
    // destroying a thread that is still joinable ends the process.
    simulation.join();
    ASSERT_EQ(seen.size(), std::size_t{kAds});
    for (int i = 0; i < kAds; ++i) EXPECT_EQ(seen[i], i);
}

TEST_F(NetworkTest, AudienceInterstitialShowsOnceAndDisposeSilencesIt) {
    AudienceNetworkClient audience(network);
    audience.Initialize();
    EXPECT_TRUE(audience.initialized());
    auto ad = audience.CreateInterstitial("placement");
    // These callbacks are single slots that are assigned, unlike the AdMob events, to which
    // handlers are added.
    ad->InterstitialAdDidLoad = Note("did load");
    ad->InterstitialAdDidFailWithError = NoteMessage("failed");
    ad->InterstitialAdWillLogImpression = Note("impression");
    ad->InterstitialAdDidClose = Note("did close");
    EXPECT_FALSE(ad->Show());
    ad->LoadAd();
    Step(0.5);
    // Show reports whether the ad was displayed. One load pays for one show, so the second call
    // returns false even while the first is still running.
    EXPECT_TRUE(ad->Show());
    EXPECT_FALSE(ad->Show());
    Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"did load", "impression", "did close"}));

    events.clear();
    auto empty = audience.CreateInterstitial("");
    empty->InterstitialAdDidFailWithError = NoteMessage("failed");
    empty->LoadAd();
    // This ad still has its handlers and a request under way when it is disposed, so its silence
    // in the step below comes from Dispose. The empty placement's failure shows that answers were
    // delivered in that same step.
    ad->LoadAd();
    ad->Dispose();
    Step(0.5);
    EXPECT_EQ(events, std::vector<std::string>{std::string("failed: ") + AdSimulationSettings::kEmptyUnitIdMessage});
    EXPECT_FALSE(ad->Show());
}

// ---- with an engine: the platform service, native ads -----------------------------

class AdPlatformTest : public test::EngineTest {};

TEST_F(AdPlatformTest, NetworkFollowsTheUnscaledClockWhileTheGameClockIsStopped) {
    AdPlatform& ads = AdPlatform::Current();
    ads.network().Configure(QuickAds());
    // With the game clock at zero scale, scaled time would never reach the load delay, so the ad
    // can load only if the network follows unscaled time.
    Time::SetTimeScale(0);
    auto ad = ads.admob().CreateInterstitial("inter-unit");
    int loaded = 0;
    ad->OnAdLoaded.Add(std::function<void()>([&] { ++loaded; }));
    ad->LoadAd({});
    engine.RunFrames(14);  // 14/30 s
    EXPECT_EQ(loaded, 0);
    // 14 frames at 1/30 s make about 0.467 s, short of the 0.5 s delay; 16 frames make about 0.533
    // s, which is past it.
    engine.RunFrames(2);
    EXPECT_EQ(loaded, 1);
}

TEST_F(AdPlatformTest, SimulationThreadDeliversOnTheMainThread) {
    AdPlatform& ads = AdPlatform::Current();
    AdSimulationSettings s = QuickAds();
    // Time is no longer stepped by the test here, so a short delay keeps the wait brief.
    s.loadDelaySeconds = 0.02;
    ads.network().Configure(s);
    ads.UseSimulationThread();
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> handledOn;
    auto ad = ads.admob().CreateInterstitial("inter-unit");
    // The handler notes the thread it runs on. The answer is raised on the simulation thread, so a
    // direct call from there would show up as a different ID.
    ad->OnAdLoaded.Add(std::function<void()>([&] { handledOn.push_back(std::this_thread::get_id()); }));
    ad->LoadAd({});
    ASSERT_TRUE(test::RunFramesUntil(engine, [&] { return !handledOn.empty(); }));
    EXPECT_EQ(handledOn.front(), mainThread);
}

TEST_F(AdPlatformTest, NativeLoaderFillsWithTheConfiguredAssetsAndRegistersLiveObjects) {
    AdPlatform& ads = AdPlatform::Current();
    AdSimulationSettings s = QuickAds();
    // A negative rating and an empty image list must reach the ad as they are, without being
    // replaced by defaults.
    s.nativeAd.starRating = -1;
    s.nativeAd.images.clear();
    ads.network().Configure(s);
    auto loader = ads.admob().CreateAdLoader("native-unit");
    std::shared_ptr<UnifiedNativeAd> ad;
    loader->OnUnifiedNativeAdLoaded.Add(std::function<void(std::shared_ptr<UnifiedNativeAd>)>(
        [&](std::shared_ptr<UnifiedNativeAd> loaded) { ad = std::move(loaded); }));
    loader->LoadAd({});
    ASSERT_TRUE(engine.RunUntil([&] { return ad != nullptr; }, 30));
    EXPECT_EQ(ad->GetHeadlineText(), "Simulated ad");
    EXPECT_LT(ad->GetStarRating(), 0);
    EXPECT_TRUE(ad->GetImageTextures().empty());
    ASSERT_NE(ad->GetIconTexture(), nullptr);
    EXPECT_EQ(ad->GetIconTexture()->width(), 64);

    Handle<GameObject> headline = GameObject::Create("headline");
    Handle<GameObject> gone = GameObject::Create("gone");
    // The object is destroyed at once while the handle to it remains, so registering it tests a
    // stale handle. A null handle is tried separately, and both must be refused.
    DestroyImmediate(gone);
    EXPECT_TRUE(ad->RegisterHeadlineTextGameObject(headline));
    EXPECT_FALSE(ad->RegisterIconImageGameObject(gone));
    EXPECT_FALSE(ad->RegisterCallToActionGameObject(nullptr));
    EXPECT_TRUE(ad->RegisteredObject(UnifiedNativeAd::Asset::Headline) == headline);
    // The refused registration must leave the slot empty and not keep the dead object.
    EXPECT_EQ(ad->RegisteredObject(UnifiedNativeAd::Asset::Icon), nullptr);

    AdSimulationSettings noFill = s;
    noFill.fill = false;
    ads.network().Configure(noFill);
    std::string failure;
    loader->OnAdFailedToLoad.Add(std::function<void(std::string)>([&](std::string m) { failure = m; }));
    // The same loader is used again after its first success, now with no fill, so a loader is not
    // limited to one request.
    loader->LoadAd({});
    ASSERT_TRUE(engine.RunUntil([&] { return !failure.empty(); }, 30));
    EXPECT_EQ(failure, AdSimulationSettings::kNoFillMessage);
}

}  // namespace
}  // namespace pulsereel
