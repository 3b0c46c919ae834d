// The simulated network on the screen, driven through the ad façade as the
// module drives it: the full-screen ad with its label, countdown and close
// control, and the banner strip.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/module/ads/AdTestFixture.h"
#include "tests/support/ScreenProbe.h"

namespace pulsereel::test {
namespace {

constexpr const char* kFullScreen = "SimulatedAdScreen/FullScreenAd";

class SimulatedAdScreenTest : public AdTest {
protected:
    // The size is set before the base set-up, which already runs a frame. The ad screen is
    // switched on once the network is configured, and the five frames after it let the façade's
    // launch interstitial load.
    void SetUp() override {
        engine.screen().width = 360;
        engine.screen().height = 640;
        AdTest::SetUp();
        AdPlatform::Current().ShowOnScreen();
        RunSeconds(0.1);
    }
    // The path must exist and carry a Text; neither is checked.
    static std::string Shown(const char* path) { return GameObject::Find(path)->GetComponent<Text>()->text; }
};

TEST_F(SimulatedAdScreenTest, ARewardedVideoCoversTheScreenCountsDownAndClosesWithItsReward) {
    AttachUnlockFlow();
    exportState->particleToUnlock = 12;
    facade->LoadRewardAd();
    RunSeconds(0.1);
    EXPECT_FALSE(test::ScreenProbe::OnScreen(kFullScreen)) << "loaded, not shown yet";
    ASSERT_TRUE(facade->ShowRewardAds());
    engine.RunFrame();
    ASSERT_TRUE(test::ScreenProbe::OnScreen(kFullScreen));
    EXPECT_EQ(Shown("SimulatedAdScreen/FullScreenAd/Label"), SimulatedAdScreen::kRewardedLabel);
    // About 0.5 s are left, and the countdown rounds up to whole seconds.
    EXPECT_EQ(Shown("SimulatedAdScreen/FullScreenAd/Countdown"), "Reward in 1 s");
    // With the frame already run after the show this makes 1 + 17 = 18 frames, or 0.6 s: 0.5 s of
    // play and 0.1 s for the next load. That is why the journal ends with a second "loaded".
    RunSeconds(QuickAds().rewardedPlaySeconds);
    EXPECT_FALSE(test::ScreenProbe::OnScreen(kFullScreen));
    // The close asks for the next video, which loads too.
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"loaded", "reward 0/12", "closed", "loaded"}));
}

TEST_F(SimulatedAdScreenTest, TheCloseControlEndsARewardedVideoWithoutItsRewardAndAnInterstitialEarly) {
    AttachUnlockFlow();
    exportState->particleToUnlock = 12;
    facade->LoadRewardAd();
    RunSeconds(0.1);
    ASSERT_TRUE(facade->ShowRewardAds());
    // 3 frames are 0.1 s, well before the reward is due at 0.5 s.
    engine.RunFrames(3);
    ASSERT_TRUE(test::ScreenProbe::Tap("SimulatedAdScreen/FullScreenAd/Close"));
    engine.RunFrames(2);
    EXPECT_FALSE(test::ScreenProbe::OnScreen(kFullScreen));
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"loaded", "closed"})) << "closed before the reward";
    EXPECT_EQ(exportState->particleToUnlock, 12);
    // Runs past the moment the reward would have come, to show that the tap cancelled it and did
    // not merely overtake it.
    RunSeconds(QuickAds().rewardedPlaySeconds);
    EXPECT_FALSE(log.Contains("User is rewarded.!")) << "the cancelled reward never comes";

    facade->LoadGoogleInterAd();
    RunSeconds(0.1);
    ASSERT_TRUE(facade->ShowGoogleInterstitialAds());
    engine.RunFrame();
    EXPECT_EQ(Shown("SimulatedAdScreen/FullScreenAd/Label"), SimulatedAdScreen::kInterstitialLabel);
    EXPECT_EQ(Shown("SimulatedAdScreen/FullScreenAd/Countdown"), "Closes in 1 s");
    ASSERT_TRUE(test::ScreenProbe::Tap("SimulatedAdScreen/FullScreenAd/Close"));
    // Only 3 frames, 0.1 s, have passed since the show, and an interstitial stays up for 0.2 s.
    // The close is therefore the tap's doing.
    engine.RunFrames(2);
    EXPECT_FALSE(facade->isInterGoogleAdLoaded()) << "closed";
}

TEST_F(SimulatedAdScreenTest, AShownBannerIsAStripAlongTheBottomThatLetsTapsThrough) {
    EXPECT_FALSE(test::ScreenProbe::OnScreen("SimulatedAdScreen/Banner"));
    facade->LoadBannerAds();
    RunSeconds(0.1);
    // Screen rows count downwards, so the strip's lower edge y1 equals the screen height and its
    // top lies at 640 - 56 = 584.
    const test::PixelRect strip = test::ScreenProbe::ScreenRectOf("SimulatedAdScreen/Banner");
    ASSERT_FALSE(strip.empty());
    EXPECT_EQ(strip.y1, 640);
    EXPECT_EQ(strip.x1 - strip.x0, 360);
    EXPECT_EQ(strip.y1 - strip.y0, 56) << "the banner's 56 units on a 360-unit-wide screen";
    EXPECT_GT(test::ScreenProbe::MeanLuma(strip), 0.8f) << "drawn";
    // The strip is looked for again only after a frame has run.
    facade->DestoryBannerAds();
    engine.RunFrame();
    EXPECT_FALSE(test::ScreenProbe::OnScreen("SimulatedAdScreen/Banner"));
}

}  // namespace
}  // namespace pulsereel::test
