/*
 * Drives rewarded videos from request to close and checks the façade's state, the log and the
 * listener's journal against each other. A video is loaded and shown through the façade, the
 * handler raises its notifications, the reward hands out the offer held in the export state, and
 * the close requests the next video. Most tests attach the unlock flow first, then advance frames
 * by the simulated delays. Exact log checks first let the façade's launch interstitial load and
 * drop its lines. The last test repeats the path with the network on its own thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "module/ads/UnlockTheme.h"
#include "tests/module/ads/AdTestFixture.h"

namespace pulsereel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

class RewardedVideoTest : public AdTest {};

TEST_F(RewardedVideoTest, LoadedFailedRewardedAndClosedFollowTheStateTable) {
    AttachUnlockFlow();
    RunSeconds(0.1);
    TakeLog();

    // Walks through the states Loaded, Null and Failed with one video and the request its close
    // makes.
    facade->LoadRewardAd();
    EXPECT_EQ(network().Received().back().unitId, "reward-unit");
    EXPECT_TRUE(network().Received().back().request.testDevices.empty()) << "rewarded requests name no test devices";
    RunSeconds(0.1);
    EXPECT_EQ(facade->rewardADState(), ADState::Loaded);
    EXPECT_TRUE(facade->isRewardAdLoaded());
    // All five lines belong to the successful load, the last one included. The texts are matched
    // letter for letter and in this order.
    EXPECT_THAT(TakeLog(), ElementsAre(" Requesting for reward ad.!", "OnRewardAdLoaded HandleRewardBasedVideoLoaded",
                                       "listener: loaded", "HandleRewardedAdLoaded event received",
                                       "OnRewardAdLoaded HandleRewardBasedVideoFail66edToLoad"));

    exportState->particleToUnlock = 8;
    ASSERT_TRUE(facade->ShowRewardAds());
    // 12 frames are 0.4 s at 30 frames a second, short of the 0.5 s the video plays. The four
    // frames further down bring it to 16, about 0.53 s, which is past the end.
    engine.RunFrames(12);
    EXPECT_EQ(facade->rewardADState(), ADState::Loaded) << "still playing";
    // Must come after this video has loaded and before it closes, so that only the follow-up
    // request goes unfilled.
    Configure([](AdSimulationSettings& s) { s.fill = false; });  // for the request the close makes
    // The reward and the close are due together; the reward is handled first.
    engine.RunFrames(4);
    EXPECT_EQ(facade->rewardADState(), ADState::Null);
    EXPECT_FALSE(facade->isRewardAdLoaded());
    // One request was made by the test and one by the close. The second is still inside its load
    // delay here, which is why the state reads Null and not yet Failed.
    const int requestsBefore = Requests(AdFormat::RewardedVideo);
    // Other lines and any order are accepted here; the order of reward and close is checked
    // through the journal at the end.
    EXPECT_THAT(TakeLog(), IsSupersetOf({"Interstital ad is not loaded.11111!", "Load google reward ad", "User is rewarded.!",
                                         "Rewarding to user.!", "HandleRewardedAdClosed event received",
                                         "listener: closed", "OnRewardAdLoaded HandleRewardBasedVideoClosed"}));
    EXPECT_EQ(requestsBefore, 2) << "the close requested the next video";
    // The listener's Closed takes off its own reward handler. The façade's two go without the test
    // removing them, so a later video cannot reward twice.
    EXPECT_EQ(handler->DoRewardByUnlockingEffect.Count(), 0u);
    EXPECT_EQ(handler->DoRewardToUserWaterMark.Count(), 0u);

    RunSeconds(0.1);  // the close's request fails
    EXPECT_EQ(facade->rewardADState(), ADState::Failed);
    EXPECT_FALSE(facade->isRewardAdLoaded());
    EXPECT_THAT(TakeLog(), ElementsAre("OnRewardAdLoaded HandleRewardBasedVideoFailedToLoad", "listener: failed",
                                       "HandleRewardedAdFailedToLoad event received with message: No fill",
                                       "OnRewardAdLoaded HandleRewardBasedVideoFailedToLoad"));
    // The journal is first taken here, so it covers both requests. Theme 0 and template 8 give
    // "reward 0/8".
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"loaded", "reward 0/8", "closed", "failed"}));
}

TEST_F(RewardedVideoTest, RewardEarnedLeavesTheLoadedFlagUntilTheClose) {
    Configure([](AdSimulationSettings& s) { s.rewardedPlaySeconds = 0.2; });
    bool loadedAtReward = false;
    // Runs in the middle of the reward, the only moment when the two answers differ: the state is
    // already Null while the loaded flag is still true. Code called from this event cannot take
    // the flag as a sign of a fresh video.
    handler->DoRewardByUnlockingEffect.Add(std::function<void()>([&] {
        loadedAtReward = facade->isRewardAdLoaded();
        EXPECT_EQ(facade->rewardADState(), ADState::Null);
    }));
    facade->LoadRewardAd();
    RunSeconds(0.1);
    ASSERT_TRUE(facade->ShowRewardAds());
    RunSeconds(0.2);
    EXPECT_TRUE(loadedAtReward);
    EXPECT_FALSE(facade->isRewardAdLoaded());
}

TEST_F(RewardedVideoTest, RewardWithNoOfferLogsOnlyThatItRewards) {
    RunSeconds(0.1);
    handler->DoRewardByUnlockingEffect.Add(facade, &ADManager::RewardToUserByUnlockAnEffect);
    TakeLog();
    // Calls the reward handler directly, with no video and both offer ids at 0. The listener is
    // not attached, so the journal stays empty.
    handler->HandleRewardBasedVideoRewarded({});
    EXPECT_THAT(TakeLog(), ElementsAre("User is rewarded.!", "Rewarding to user.!"));
    EXPECT_TRUE(events.Take().empty());
    // With no offer to consume, the dispatch leaves itself attached.
    EXPECT_EQ(handler->DoRewardByUnlockingEffect.Count(), 1u) << "it stays attached until the close";
}

TEST_F(RewardedVideoTest, DispatchWithoutUnlockManagersStillConsumesTheOffer) {
    // A precondition of the test: with an unlock manager in the scene the dispatch would do more
    // than clear the offer.
    ASSERT_EQ(UnlockTheme::instance, nullptr);
    AttachUnlockFlow();
    exportState->themeToUnlock = 51;
    exportState->particleToUnlock = 8;
    WatchVideo();
    EXPECT_EQ(exportState->themeToUnlock, 0);
    EXPECT_EQ(exportState->particleToUnlock, 0);
    // The listener was attached ahead of the façade's dispatch, so it still reads 51/8 before both
    // ids are set to 0. The 17 frames WatchVideo runs after the show end before the follow-up
    // video has loaded, so there is no second "loaded".
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"loaded", "reward 51/8", "closed"}));
}

TEST_F(RewardedVideoTest, VideoClosedWithoutRewardUnlocksNothingDropsTheHandlersAndRequestsAgain) {
    // The video plays to its end and closes, but the network never reports a reward.
    Configure([](AdSimulationSettings& s) { s.grantReward = false; });
    AttachUnlockFlow();
    exportState->themeToUnlock = 51;
    exportState->particleToUnlock = 8;
    WatchVideo();
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"loaded", "closed"}));
    EXPECT_EQ(exportState->themeToUnlock, 51) << "the offer waits for the next one";
    EXPECT_EQ(exportState->particleToUnlock, 8);
    EXPECT_FALSE(exportState->shouldRemoveWatermark);
    EXPECT_EQ(handler->DoRewardByUnlockingEffect.Count(), 0u);
    EXPECT_EQ(handler->DoRewardToUserWaterMark.Count(), 0u);
    // WatchVideo made one request and the close made the other, reward or not.
    EXPECT_EQ(Requests(AdFormat::RewardedVideo), 2);
    EXPECT_FALSE(log.Contains("User is rewarded.!"));
}

TEST_F(RewardedVideoTest, ManyVideosInARowReachEachHandlerOnce) {
    constexpr int kVideos = 6;
    for (int i = 1; i <= kVideos; ++i) {
        AttachUnlockFlow();
        exportState->particleToUnlock = i;
        if (i > 1) {
            // The previous close already requested this video; the flow asks again anyway.
            ASSERT_TRUE(facade->isRewardAdLoaded());
        }
        WatchVideo();
        // A handler left over from an earlier round would show up here as a repeated entry.
        EXPECT_EQ(events.Take(), (std::vector<std::string>{"loaded", "reward 0/" + std::to_string(i), "closed"})) << i;
        // The flow attaches these three again every round and the close does not drop them, so
        // they are taken off by hand. The reward events need no such step.
        handler->onRewardAdLoaded.Remove(listener, &AdListenerComponent::Loaded);
        handler->onRewardAdFailedToLoad.Remove(listener, &AdListenerComponent::FailedToLoad);
        handler->onRewardAdClosed.Remove(listener, &AdListenerComponent::Closed);
        RunSeconds(0.1);  // the close's own request
        events.Take();
    }
    // Twelve or so requests later the handler still listens once to the ad object, so one video
    // raises one reward.
    EXPECT_EQ(handler->rewardBasedVideo.OnAdRewarded.Count(), 1u) << "handlers attached once";
}

TEST_F(RewardedVideoTest, ShowWithNothingLoadedAnswersFalseAndRequests) {
    RunSeconds(0.1);
    TakeLog();
    EXPECT_FALSE(handler->ShowRewardAd());
    EXPECT_FALSE(facade->ShowRewardAds());
    EXPECT_THAT(TakeLog(), ElementsAre("Interstital ad is not loaded.2222222!", "Interstital ad is not loaded.2222222!"));
    // Each refused show makes one request of its own.
    EXPECT_EQ(Requests(AdFormat::RewardedVideo), 2);
    RunSeconds(0.1);
    EXPECT_TRUE(facade->isRewardAdLoaded());

    handler->ShowRewardBasedVideo();
    EXPECT_TRUE(log.Contains("Interstital ad is not eeeee.2222222!True"));
    // 17 frames let the video close but end before the next one has loaded, since 0.5 s of play
    // and 0.1 s of loading need 18. The show below therefore finds nothing and logs False.
    RunSeconds(0.5);
    handler->ShowRewardBasedVideo();
    EXPECT_TRUE(log.Contains("Interstital ad is not eeeee.2222222!False"));
}

TEST_F(RewardedVideoTest, WatermarkRewardHoldsForTheNextRecording) {
    AttachUnlockFlow();
    WatchVideo();
    EXPECT_TRUE(exportState->shouldRemoveWatermark);
    auto lines = TakeLog();
    const auto removing = std::find(lines.begin(), lines.end(), "Removing water mark...");
    ASSERT_NE(removing, lines.end());
    EXPECT_EQ(*std::next(removing), "Removed water mark...");
    // If the unlock line were missing, find would return the end, which is not before the
    // watermark line, so the check would still fail.
    EXPECT_LT(std::find(lines.begin(), lines.end(), "Rewarding to user.!"), removing) << "unlocks first, then the watermark";

    // Without the editor (no button to hide) and without the export state, it still runs.
    DestroyImmediate(&exportState->gameObject());
    // TakeLog emptied the log above, so the line found next comes from this second call.
    // exportState points to a destroyed component by now.
    facade->RemoveWaterMark();
    EXPECT_TRUE(log.Contains("Removed water mark..."));
}

TEST_F(RewardedVideoTest, EventsFromTheSimulationThreadArriveInOrderOnTheMainThread) {
    Configure([](AdSimulationSettings& s) {
        s.loadDelaySeconds = 0.02;
        s.rewardedPlaySeconds = 0.05;
    });
    AdPlatform::Current().UseSimulationThread();
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    // These recorders have no lock around the vector, as they are expected to run on the main
    // thread, and the ids compared at the end show whether they did.
    handler->onRewardAdLoaded.Add(std::function<void()>([&] { threads.push_back(std::this_thread::get_id()); }));
    handler->onRewardAdClosed.Add(std::function<void()>([&] { threads.push_back(std::this_thread::get_id()); }));
    AttachUnlockFlow();
    exportState->themeToUnlock = 7;
    exportState->particleToUnlock = 9;
    facade->LoadRewardAd();
    ASSERT_TRUE(RunFramesUntil(engine, [&] { return facade->isRewardAdLoaded(); }));
    ASSERT_TRUE(facade->ShowRewardAds());
    // Replies come from another thread, so the test waits for a condition and not for a number of
    // frames. Three entries are the load, the reward and the close.
    ASSERT_TRUE(RunFramesUntil(engine, [&] { return events.entries.size() >= 3; }));
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"loaded", "reward 7/9", "closed"}));
    EXPECT_EQ(threads, (std::vector<std::thread::id>{mainThread, mainThread}));
}

}  // namespace
}  // namespace pulsereel::test
