/*
 * Drives the ad facade and the handler it makes on its first frame against a simulated ad network,
 * then checks log lines, received requests, raised notifications and object lifetimes. A load call
 * only sends a request; its answer arrives as frames run, so tests call, run time, then look.
 * TakeLog hands over the lines since the last take and empties the log, which is why exact line
 * lists depend on earlier takes. ADManager::Instance and AdPlatform::Current() are shared state,
 * so a test that needs a different facade destroys the existing one first.
 */
#include <gtest/gtest.h>

#include "engine/data/ObjectFile.h"
#include "tests/module/ads/AdTestFixture.h"

namespace pulsereel::test {
namespace {

using ::testing::ElementsAre;

// Tests start after the facade's first frame: handler is already set and one interstitial request
// is still waiting for its answer.
class ADManagerTest : public AdTest {};

TEST_F(ADManagerTest, FirstFrameMakesTheHandlerAndRequestsAnInterstitialThatFailsWithoutItsUnitId) {
    EXPECT_EQ(ADManager::Instance, facade);
    EXPECT_EQ(handler->adSize, GoogleADHandlers::kInitialBannerSize);
    EXPECT_EQ(AdPlatform::Current().admob().appId(), AdSettings{}.appId);
    EXPECT_EQ(handler->appId, AdSettings{}.appId);
    EXPECT_EQ(&handler->rewardBasedVideo, &AdPlatform::Current().admob().RewardBasedVideo());
    // Nothing follows the colons because the unit id is still empty at this point; once the id is
    // known the same line ends in "inter-unit".
    EXPECT_THAT(TakeLog(), ElementsAre("adUnitIdInterstitial::::"));
    const auto first = network().Received();
    // Exactly one request means the first frame asks for neither a banner nor a reward video.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].format, AdFormat::Interstitial);
    EXPECT_EQ(first[0].request.testDevices, (std::vector<std::string>{"pulsereel-test-device-1", "pulsereel-test-device-2"}));
    RunSeconds(0.1);
    // The digits inside these messages differ by event and must match exactly: 33 for a failed
    // load, 44 for an interstitial loaded, 11 for opened, 22 for closed, and 55 for a banner
    // loaded.
    EXPECT_THAT(TakeLog(), ElementsAre(std::string("HandleFailedToReceiveAd event received with message: ") +
                                           AdSimulationSettings::kEmptyUnitIdMessage,
                                       "OnRewardAdLoaded HandleRewardBasedVideoFailedToL33oad"));
    EXPECT_FALSE(facade->isInterGoogleAdLoaded());

    // The next request after the host's message uses the id.
    facade->LoadGoogleInterAd();
    RunSeconds(0.1);
    EXPECT_TRUE(facade->isInterGoogleAdLoaded());
}

TEST_F(ADManagerTest, ALaterFacadeDestroysItselfAtOnceAndTheFirstSurvivesSceneChanges) {
    engine.scenes().SetSceneList({"SplashScreen", "_PreviewScreen"});
    engine.scenes().SetBuilder("_PreviewScreen", [](Scene& scene) {
        BuildObjects(nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "ADManager copy",
            "components": [{"type": "ADManager"}]}]})"), scene, "_PreviewScreen.scene");
    });
    for (int visit = 0; visit < 2; ++visit) {
        engine.scenes().LoadScene("_PreviewScreen");
        // Checked before any frame runs, so the copy has to be gone by the time LoadScene returns,
        // not at the end of a frame.
        EXPECT_EQ(GameObject::Find("ADManager copy"), nullptr) << "destroyed when it woke";
        engine.RunFrame();
        EXPECT_EQ(ADManager::Instance, facade);
        // The same handler pointer shows that the surviving facade kept its handler and did not
        // build another after the scene change.
        EXPECT_EQ(facade->googleHanlder.get(), handler);
        EXPECT_EQ(FindObjectsOfType<ADManager>().size(), 1u);
    }
}

TEST_F(ADManagerTest, BannerRequestsUseTheWiderSizeAtTheBottomWithTestDevices) {
    // Lets the first interstitial request fail and drops its lines, so the exact list further down
    // holds banner lines only.
    RunSeconds(0.1);
    TakeLog();
    facade->LoadBannerAds();
    EXPECT_EQ(handler->adSize, GoogleADHandlers::kBannerSize);
    ASSERT_NE(handler->bannerView, nullptr);
    EXPECT_EQ(handler->bannerView->unitId(), "banner-unit");
    EXPECT_EQ(handler->bannerView->size(), (AdSize{360, 56}));
    EXPECT_EQ(handler->bannerView->position(), AdPosition::Bottom);
    EXPECT_EQ(network().Received().back().request.testDevices.size(), 2u);
    RunSeconds(0.1);
    EXPECT_TRUE(handler->bannerView->shown());
    EXPECT_THAT(TakeLog(), ElementsAre("Loading Banner.!", "Google Banner Loading...", "HandleAdLoaded event received",
                                       "OnRewardAdLoaded HandleRewardBasedVideoF55ailedToLoad"));

    // A new request replaces the view without destroying the old one.
    const std::shared_ptr<BannerView> old = handler->bannerView;
    facade->LoadGoogleBannerAd();
    EXPECT_NE(handler->bannerView, old);
    // The shared_ptr in old keeps the replaced view alive here, so it can still be asked whether
    // it is shown; it also stops the new view from reusing its address, which would defeat the
    // comparison above.
    EXPECT_TRUE(old->shown());
    EXPECT_THAT(TakeLog(), ElementsAre("Google Banner Loading..."));
    // No time has run since the second banner request, so it is destroyed while its answer is
    // still pending.
    facade->DestoryBannerAds();
    EXPECT_EQ(handler->bannerView, nullptr);
    facade->DestoryBannerAds();  // none left: nothing to do
    RunSeconds(0.1);
    EXPECT_FALSE(log.Contains("HandleAdLoaded event received")) << "the destroyed banner's answer is dropped";
}

TEST_F(ADManagerTest, InterstitialShowsOnceLoadedAndItsCloseRaisesTheFacadeNotificationAndRequestsAgain) {
    facade->OnInterAdClosed.Add(listener, &AdListenerComponent::InterClosed);
    RunSeconds(0.1);
    TakeLog();
    EXPECT_FALSE(facade->ShowGoogleInterstitialAds());
    EXPECT_THAT(TakeLog(), ElementsAre("Interstital ad is not loaded.!"));

    facade->LoadGoogleInterstitialAd();
    RunSeconds(0.1);
    EXPECT_TRUE(facade->isInterGoogleAdLoaded());
    EXPECT_THAT(TakeLog(), ElementsAre("adUnitIdInterstitial::::inter-unit", "HandleAdLoaded event received",
                                       "OnRewardAdLoaded HandleRewardBasedVideo44FailedToLoad"));
    // Holding the ad keeps its address taken, so the later EXPECT_NE cannot be fooled by a new ad
    // allocated in the same place.
    const std::shared_ptr<InterstitialAd> shown = handler->interstitial;
    const int requestsBefore = Requests(AdFormat::Interstitial);
    ASSERT_TRUE(facade->ShowGoogleInterstitialAds());
    engine.RunFrame();
    // There is no adUnitIdInterstitial line yet: the replacement is requested on close, not on
    // show.
    EXPECT_THAT(TakeLog(), ElementsAre("Interstital ad is loaded.!", "Load google inter ad", "HandleAdOpened event received",
                                       "OnRewardAdLoaded HandleRewardBasedVideoFail11edToLoad"));
    EXPECT_TRUE(facade->isInterGoogleAdLoaded()) << "loaded until closed";
    engine.RunFrames(6);  // past the close, before the next load answers
    EXPECT_EQ(events.Take(), std::vector<std::string>{"inter closed"});
    EXPECT_EQ(Requests(AdFormat::Interstitial), requestsBefore + 1);
    EXPECT_NE(handler->interstitial, shown);
    EXPECT_FALSE(facade->isInterGoogleAdLoaded());
    // The order matters: listeners hear of the close before the next interstitial is requested.
    EXPECT_THAT(TakeLog(), ElementsAre("listener: inter closed", "adUnitIdInterstitial::::inter-unit",
                                       "OnRewardAdLoaded HandleRewardBasedVideoFail22edToLoad"));
    RunSeconds(0.1);
    EXPECT_TRUE(facade->isInterGoogleAdLoaded()) << "the next one is ready";

    handler->DestoryIntertitialAds();
    EXPECT_EQ(handler->interstitial, nullptr);
    EXPECT_FALSE(facade->ShowGoogleInterstitialAds());
}

TEST_F(ADManagerTest, UserLeavingTheAppFromAnAdIsLogged) {
    Configure([](AdSimulationSettings& s) { s.userClicksAd = true; });
    facade->LoadGoogleInterAd();
    facade->LoadRewardAd();
    RunSeconds(0.1);
    ASSERT_TRUE(facade->ShowGoogleInterstitialAds());
    ASSERT_TRUE(facade->ShowRewardAds());
    engine.RunFrame();
    EXPECT_TRUE(log.Contains("HandleAdLeavingApplication event received"));
    EXPECT_TRUE(log.Contains("HandleAdLeftApplication event received"));
}

TEST_F(ADManagerTest, FacadeBeforeItsFirstFrameAnswersFalseAndLogsTheError) {
    // Instance must be empty first, otherwise the fresh facade would count as a later copy and
    // destroy itself on waking.
    DestroyImmediate(&facade->gameObject());
    ASSERT_EQ(ADManager::Instance, nullptr);
    ADManager* fresh = GameObject::Create("ADManager")->AddComponent<ADManager>().Get();
    ASSERT_EQ(fresh->googleHanlder, nullptr);
    TakeLog();
    // AddComponent has woken the facade but no frame has run, so there is no handler. These three
    // calls catch the error and log it, each with its own wording, and the show calls return
    // false; LoadRewardAd below lets the error through, so its callers must wait for the first
    // frame.
    EXPECT_FALSE(fresh->ShowGoogleInterstitialAds());
    EXPECT_FALSE(fresh->ShowRewardAds());
    fresh->DestoryBannerAds();
    const auto lines = TakeLog();
    ASSERT_EQ(lines.size(), 3u);
    const std::string message = "The ad handler is made on the ad manager's first frame";
    EXPECT_EQ(lines[0], "Exception show Intertitial Ad NullReferenceError: " + message);
    EXPECT_EQ(lines[1], "Exception show reward Ad " + message);
    EXPECT_EQ(lines[2], message);
    EXPECT_THROW(fresh->LoadRewardAd(), NullReferenceError);
}

TEST_F(ADManagerTest, DestroyedFacadeLeavesTheSharedVideoObject) {
    facade->LoadRewardAd();
    // Taken before the facade goes, because handler dies with it, while the video object belongs
    // to the platform and outlives both.
    RewardBasedVideoAd& video = handler->rewardBasedVideo;
    EXPECT_EQ(video.OnAdLoaded.Count(), 1u);
    DestroyImmediate(&facade->gameObject());
    // The handler has to remove its listener when it dies; one left behind would be called on a
    // destroyed object when the pending answer arrives.
    EXPECT_EQ(video.OnAdLoaded.Count(), 0u);
    RunSeconds(0.2);  // the answer to the dead handler's request goes nowhere
    EXPECT_FALSE(log.Contains("OnRewardAdLoaded HandleRewardBasedVideoLoaded"));
}

TEST_F(ADManagerTest, SettingsComeFromTheSceneObject) {
    // With the fixture's facade still alive, the one built from the scene would destroy itself and
    // its settings would never be used.
    DestroyImmediate(&facade->gameObject());
    engine.scenes().SetSceneList({"SplashScreen"});
    engine.scenes().SetBuilder("SplashScreen", [](Scene& scene) {
        BuildObjects(nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "ADManager", "components": [{"type": "ADManager",
            "fields": {"settings": {"appId": "ca-app-pub-1~2", "testDevices": ["phone-a", "phone-b"]}}}]}]})"),
                     scene, "SplashScreen.scene");
    });
    engine.scenes().LoadScene("SplashScreen");
    // The handler is made in this frame, from settings already filled in by the scene data, and
    // its first interstitial request carries them; that request is the last one received below.
    engine.RunFrame();
    ASSERT_NE(ADManager::Instance, nullptr);
    ASSERT_NE(ADManager::Instance->googleHanlder, nullptr);
    EXPECT_EQ(ADManager::Instance->googleHanlder->appId, "ca-app-pub-1~2");
    EXPECT_EQ(AdPlatform::Current().admob().appId(), "ca-app-pub-1~2");
    EXPECT_EQ(network().Received().back().request.testDevices, (std::vector<std::string>{"phone-a", "phone-b"}));
}

TEST(ADStateTest, NamesAndValuesAreTheStoredOnes) {
    // Values are spelled out so that reordering or inserting enumerators fails here; Null at 0 is
    // also what a value-initialised ADState holds.
    EXPECT_EQ(static_cast<int>(ADState::Null), 0);
    EXPECT_EQ(static_cast<int>(ADState::Requested), 1);
    EXPECT_EQ(static_cast<int>(ADState::Failed), 2);
    EXPECT_EQ(static_cast<int>(ADState::Loaded), 3);
    EXPECT_EQ(ADStateName(ADState::Failed), "Failed");
}

}  // namespace
}  // namespace pulsereel::test
