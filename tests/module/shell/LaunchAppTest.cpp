// The launch screen with a recording host: the host set-up on the first frame,
// the splash, LuanchApp with the editor held back in the background, the banner,
// the ad unit ids, the hand-over; the failures that stop or shorten the launch;
// the dialogs and their buttons, tapped where they are on the screen; and the
// launch without a host.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/HostMessages.h"
#include "engine/host/Network.h"
#include "engine/ui/Image.h"
#include "module/ads/ADManager.h"
#include "module/editor/LayerManagement.h"
#include "module/export/ExportController.h"
#include "module/shell/DoNotDestroyee.h"
#include "module/shell/LaunchApp.h"
#include "module/shell/ScreenList.h"
#include "module/shell/Toasts.h"
#include "tests/module/shell/LaunchFixture.h"
#include "tests/support/ScreenProbe.h"

namespace pulsereel::test {
namespace {

using ::testing::ElementsAre;

// Keeps order and duplicates, so ElementsAre on the result checks both which calls were made and
// their sequence.
std::vector<std::string> Methods(const std::vector<RecordingHost::RecordedCall>& calls) {
    std::vector<std::string> methods;
    for (const auto& call : calls) methods.push_back(call.method);
    return methods;
}

/// A host whose named call (or UI-thread posting) fails, as a broken plug-in would.
class FailingHost : public RecordingHost {
public:
    // Compared with the exact method name; while it is empty, the named calls made here go through
    // to the recording host.
    std::string failingMethod;
    bool failPosting = false;
    // Throws before the base class is reached, so a failed call is not among the recorded ones.
    // Other methods are recorded and answered as usual.
    HostValue Call(const HostObject& target, std::string_view method, std::span<const HostValue> arguments) override {
        if (method == failingMethod) throw std::runtime_error("plug-in error");
        return RecordingHost::Call(target, method, arguments);
    }
    // With failPosting set the call is dropped before it is queued, so a later RunUiThread has
    // nothing of it to run.
    void RunOnUiThread(std::function<void()> call) override {
        if (failPosting) throw std::runtime_error("looper gone");
        RecordingHost::RunOnUiThread(std::move(call));
    }
};

// Helpers for driving the launch screen. They look objects up afresh on each use, because the
// hand-over to the editor destroys the launch screen and a kept reference would dangle.
class LaunchAppTest : public LaunchFixture {
protected:
    // Valid only while the launch screen is loaded. After the hand-over the search gives an empty
    // handle, which must not be dereferenced.
    LaunchApp& launch() { return *FindObjectOfType<LaunchApp>(); }
    /// The object at "Root/Child/..." in the active scene.
    GameObject& Object(std::string_view path) {
        // The part before the first slash picks the root and the rest is searched below its
        // transform. "Dialogs/UpdateDialog/Card" gives root "Dialogs" and child path
        // "UpdateDialog/Card"; without a slash the whole path is the root name. A root that lacks
        // the child is passed over, and a path found nowhere throws instead of giving a null
        // object.
        const std::size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (const Handle<GameObject>& root : engine.scenes().ActiveScene().GetRootGameObjects()) {
            if (root->name != rootName) continue;
            if (slash == std::string_view::npos) return *root;
            if (Handle<Transform> found = root->transform().Find(path.substr(slash + 1))) return found->gameObject();
        }
        throw std::logic_error("no object " + std::string(path));
    }
    // Sends to the object named "LaunchApp", as the host does, then runs a frame so that the
    // message has been handled when the caller checks its effects.
    void Send(std::string_view operation, std::string argument = {}) {
        engine.hostMessages().Send("LaunchApp", std::string(operation), std::move(argument));
        engine.RunFrame();
    }
    /// A tap where the layout puts the control on the screen.
    void Tap(std::string_view path) { EXPECT_TRUE(ScreenProbe::Tap(path)) << path; }
    GoogleADHandlers& ads() { return *ADManager::Instance->googleHanlder; }
};

// Follows the normal launch from start to end: set-up calls on the first frame, the splash wait,
// LuanchApp posted to the UI thread, the editor loaded but held back, and the switch once the host
// sends its message.
TEST_F(LaunchAppTest, WithAHostTheSplashAsksTheHostToStartAndHandsOverWhenItAnswers) {
    AttachHost();
    Launch();
    ASSERT_THAT(Methods(host->Calls()), ElementsAre("instance", "setContext", "LoadRemoteConfig"));
    for (const auto& call : host->CallsOf("setContext")) EXPECT_THAT(call.arguments, ElementsAre(HostValue{host->activity}));
    EXPECT_THAT(host->CallsOf("LoadRemoteConfig")[0].arguments, ElementsAre(HostValue{host->activity}));
    EXPECT_FALSE(Object("BackGroundCanvas/PermissionLoader").activeSelf());
    EXPECT_EQ(Object("BackGroundCanvas/SplashAnimation").GetComponent<Animator>()->currentState(), "SplashScreen");

    engine.RunFrames(190);  // 6.3 s: still the splash
    // RunUiThread returns how many posted calls it ran. Zero here shows that LuanchApp is not
    // posted before the splash has ended.
    EXPECT_EQ(host->RunUiThread(), 0);
    EXPECT_EQ(ads().bannerView, nullptr);
    RunSplash();
    EXPECT_EQ(host->RunUiThread(), 1);
    EXPECT_THAT(Methods(host->CallsOf("LuanchApp")), ElementsAre("LuanchApp"));
    EXPECT_THAT(host->CallsOf("LuanchApp")[0].arguments, ElementsAre(HostValue{host->activity}));
    ASSERT_NE(ads().bannerView, nullptr);
    ASSERT_NE(launch().scene, nullptr);
    engine.RunFrames(30);  // loaded in the background, held back
    EXPECT_EQ(ActiveScene(), kSplashScreen);
    // A load that may not activate yet stops at 0.9. Thirty frames are ample for it to finish, so
    // staying on the splash comes from the hold and not from a slow load.
    EXPECT_FLOAT_EQ(launch().scene->progress, 0.9f);
    EXPECT_TRUE(host->CallsOf("CallHome").empty());

    Send(host::launch::kLoadPreviewScreen);
    EXPECT_TRUE(log.Contains("Received call back from android.!"));
    EXPECT_THAT(host->CallsOf("CallHome")[0].arguments, ElementsAre(HostValue{host->activity}));
    engine.RunFrames(3);
    EXPECT_EQ(ActiveScene(), kPreviewScreen);
    EXPECT_EQ(editorBuilds, 1);  // the background load is the switch, not a second load
    // What outlives the launch screen is there for the editor.
    EXPECT_NE(ADManager::Instance, nullptr);
    EXPECT_NE(DoNotDestroyee::instance, nullptr);
    EXPECT_NE(ExportController::instance, nullptr);
    EXPECT_NE(ShowToast::instance, nullptr);
    EXPECT_NE(LayerManagement::instance, nullptr);
    EXPECT_FALSE(FindObjectOfType<LaunchApp>());
}

// Each id message stores its id in the ad handler. The interstitial id also creates its ad at once
// and the reward id logs a request, while the banner id is just kept until the splash ends and the
// banner view is made with it.
TEST_F(LaunchAppTest, TheAdUnitIdsReachTheAdHandlerAndOnlyTheBannerIdLoadsNothing) {
    AttachHost();
    Launch();
    Send(host::launch::kBannerId, "unit-banner");
    EXPECT_EQ(ads().adUnitIdBanner, "unit-banner");
    EXPECT_EQ(ads().bannerView, nullptr);  // the banner waits for the end of the splash
    Send(host::launch::kInterstitialId, "unit-inter");
    EXPECT_EQ(ads().adUnitIdInterstitial, "unit-inter");
    ASSERT_NE(ads().interstitial, nullptr);
    EXPECT_EQ(ads().interstitial->unitId(), "unit-inter");
    Send(host::launch::kRewardId, "unit-reward");
    EXPECT_EQ(ads().adUnitIdRewarded, "unit-reward");
    EXPECT_TRUE(log.Contains("str::::::unit-banner"));
    EXPECT_TRUE(log.Contains("str::::::unit-inter"));
    EXPECT_TRUE(log.Contains("str::Google_Reward::::unit-reward"));
    EXPECT_TRUE(log.Contains(" Requesting for reward ad.!"));
    RunSplash();
    ASSERT_NE(ads().bannerView, nullptr);
    EXPECT_EQ(ads().bannerView->unitId(), "unit-banner");
}

// An exception from setContext is caught and logged, and the rest of the launch is given up: the
// permission loader stays visible, and even after the splash time nothing is posted and no editor
// load begins.
TEST_F(LaunchAppTest, AFailingSetUpStopsTheLaunchOnItsSplash) {
    auto failing = std::make_shared<FailingHost>();
    failing->Answer(std::string(host::kInstance), kPlugin);
    failing->failingMethod = "setContext";
    HostBridge::Attach(failing);
    Launch();
    EXPECT_TRUE(log.Contains("Error Launch plug-in error"));
    EXPECT_TRUE(Object("BackGroundCanvas/PermissionLoader").activeSelf());
    EXPECT_EQ(Object("BackGroundCanvas/SplashAnimation/Mark").GetComponent<Image>()->color.a, 1.0f);  // the still splash
    RunSplash();
    engine.RunFrames(10);
    // Zero posted calls and a null scene together show that the timed part of the launch was not
    // started, rather than started and failed.
    EXPECT_EQ(failing->RunUiThread(), 0);
    EXPECT_EQ(launch().scene, nullptr);
    EXPECT_EQ(ActiveScene(), kSplashScreen);
}

TEST_F(LaunchAppTest, APlugInClassWithoutAnInstanceIsAFailedSetUp) {
    // Replaces the plug-in object the fixture set up as the answer with an empty value, so the
    // lookup itself succeeds but yields nothing to call.
    host->Answer(std::string(host::kInstance), HostValue{});
    AttachHost();
    Launch();
    EXPECT_TRUE(log.Contains("Error Launch The host's plug-in class gave no instance"));
    EXPECT_TRUE(host->CallsOf("setContext").empty());
}

// Unlike a failed set-up, a failure while posting LuanchApp does not end the launch. The banner
// and the background load still follow, and the host's message can still switch to the editor.
TEST_F(LaunchAppTest, AFailedPostingIsLoggedAndTheEditorStillLoadsInTheBackground) {
    auto failing = std::make_shared<FailingHost>();
    failing->Answer(std::string(host::kInstance), kPlugin);
    failing->failPosting = true;
    HostBridge::Attach(failing);
    Launch();
    RunSplash();
    EXPECT_TRUE(log.Contains("Error Launch1 looper gone"));
    ASSERT_NE(launch().scene, nullptr);
    EXPECT_NE(ads().bannerView, nullptr);
    Send(host::launch::kLoadPreviewScreen);
    engine.RunFrames(2);
    EXPECT_EQ(ActiveScene(), kPreviewScreen);
}

// The host may answer before the splash is over, when no background load exists yet. The hand-over
// must then load the editor itself, and the splash routine must not load it again later.
TEST_F(LaunchAppTest, TheHostsAnswerDuringTheSplashSwitchesOnceAndNothingLoadsLater) {
    AttachHost();
    Launch();
    Send(host::launch::kOnInterAdClosed);  // the hand-over without its log line
    EXPECT_FALSE(log.Contains("Received call back from android.!"));
    EXPECT_EQ(host->CallsOf("CallHome").size(), 1u);
    engine.RunFrames(2);
    EXPECT_EQ(ActiveScene(), kPreviewScreen);
    // 220 frames at 30 a second are about 7.3 s, past the 6.5 s splash, so a leftover routine
    // would have had time to build the editor a second time.
    engine.RunFrames(220);
    EXPECT_EQ(editorBuilds, 1);
}

// Retry checks the network first. Without it the dialog stays up and CallHome is not made; with it
// Retry takes the same path as the host's load message, down to the log line.
TEST_F(LaunchAppTest, RetryWithoutNetworkShowsTheDialogAgainAndWithNetworkHandsOver) {
    AttachHost();
    Launch();
    RunSplash();
    Send(host::launch::kShowNoInternetDialog);
    EXPECT_TRUE(log.Contains("Calling No internet Dialog.!"));
    EXPECT_TRUE(Object("Dialogs/NoInternetDialog").activeSelf());

    // Replaces the real network check, so the result does not depend on the machine running the
    // test.
    Network::SetReachabilityCheck([] { return false; });
    Tap("Dialogs/NoInternetDialog/Card/RetryButton");
    EXPECT_TRUE(log.Contains("Error. Check internet connection!"));
    EXPECT_TRUE(Object("Dialogs/NoInternetDialog").activeSelf());
    EXPECT_TRUE(host->CallsOf("CallHome").empty());
    // A switch takes a few frames to show, so the active scene is checked after three of them and
    // not right after the tap.
    engine.RunFrames(3);
    EXPECT_EQ(ActiveScene(), kSplashScreen);

    Network::SetReachabilityCheck([] { return true; });
    Tap("Dialogs/NoInternetDialog/Card/RetryButton");
    // An empty function removes the replacement, which is set on the class and would otherwise
    // reach into later tests.
    Network::SetReachabilityCheck({});
    EXPECT_TRUE(log.Contains("Received call back from android.!"));
    EXPECT_EQ(host->CallsOf("CallHome").size(), 1u);
    engine.RunFrames(2);
    EXPECT_EQ(ActiveScene(), kPreviewScreen);
    EXPECT_EQ(editorBuilds, 1);
}

TEST_F(LaunchAppTest, TheUpdateDialogsButtonsOpenTheStoreAskForTheTokenLaterAndQuit) {
    AttachHost();
    Launch();
    Send(host::launch::kShowUpdateAvailableDialog);
    // Opens the second dialog as well, so that the Later button can be seen to close both.
    Send(host::launch::kShowNoInternetDialog);
    EXPECT_TRUE(Object("Dialogs/UpdateDialog").activeSelf());

    Tap("Dialogs/UpdateDialog/Card/UpdateButton");
    const auto opened = host->CallsOf("OpenUrl");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].arguments[0], HostValue{std::string("market://details?id=") + std::string(Application::kIdentifier)});

    Tap("Dialogs/UpdateDialog/Card/LaterButton");
    EXPECT_FALSE(Object("Dialogs/UpdateDialog").activeSelf());
    EXPECT_FALSE(Object("Dialogs/NoInternetDialog").activeSelf());
    EXPECT_TRUE(host->CallsOf("CallTokenApi").empty());  // posted, not yet run
    // Exactly one call is waiting, because the splash has not run out here and LuanchApp is
    // therefore not in the queue beside CallTokenApi.
    EXPECT_EQ(host->RunUiThread(), 1);
    const auto token = host->CallsOf("CallTokenApi");
    ASSERT_EQ(token.size(), 1u);
    EXPECT_TRUE(token[0].arguments.empty());

    // Checked before the tap, so the request seen afterwards must come from the Exit button. The
    // fixture's destructor clears it again.
    EXPECT_FALSE(Application::QuitRequested());
    Send(host::launch::kShowUpdateAvailableDialog);
    Tap("Dialogs/UpdateDialog/Card/ExitButton");
    EXPECT_TRUE(Application::QuitRequested());
}

// With no host to send the load message, holding the editor back would leave the splash up
// forever. The launch therefore switches when the splash ends, and it makes no banner.
TEST_F(LaunchAppTest, WithoutAHostTheSplashSwitchesToTheEditorByItself) {
    Launch();
    RunSplash();
    engine.RunFrames(2);
    EXPECT_EQ(ActiveScene(), kPreviewScreen);
    EXPECT_EQ(editorBuilds, 1);
    EXPECT_EQ(ads().bannerView, nullptr);
}

}  // namespace
}  // namespace pulsereel::test
