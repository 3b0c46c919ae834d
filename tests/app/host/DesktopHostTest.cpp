/*
 * Tests how DesktopHost answers the calls the module makes to its host. Calls arrive directly,
 * through HostCalls over the attached HostBridge, or as UI thread work. Replies take two routes: a
 * returned HostValue, or a message to a named game object, delivered when the engine runs its next
 * frame. OnFrame is the host's own turn, which runs waiting UI thread work and compares the
 * recording time with the time set for taking the audio focus. The tests call RunFrame and OnFrame
 * by hand, so the steps of a reply can be checked one by one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <thread>

#include "app/host/DesktopHost.h"
#include "engine/core/ComponentType.h"
#include "module/shell/HostCalls.h"
#include "module/shell/HostProtocol.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

using ::testing::ElementsAre;

// Receives the message that a finished video triggers. The test puts it on an object named by
// DesktopHost's own constant, because the message finds its target by object name.
class Dialog : public Behaviour {
public:
    std::vector<std::string> received;
    void OnStopCapturing(const std::string& argument) { received.push_back(argument); }
    static void DescribeMessages(MessageList<Dialog>& m) { m.Receive("OnStopCapturing", &Dialog::OnStopCapturing); }
};

/// The launch screen's receiving side: every message it is sent, in order.
class Launch : public Behaviour {
public:
    std::vector<std::string> received;
    void Record(const std::string& operation, const std::string& argument) { received.push_back(operation + "=" + argument); }
    void Interstitial(const std::string& id) { Record("interid", id); }
    void Banner(const std::string& id) { Record("google_banner", id); }
    void Reward(const std::string& id) { Record("Google_Reward", id); }
    void Preview(const std::string& argument) { Record("LoadPreviewAndroidScreen", argument); }
    static void DescribeMessages(MessageList<Launch>& m) {
        m.Receive(std::string(host::launch::kInterstitialId), &Launch::Interstitial);
        m.Receive(std::string(host::launch::kBannerId), &Launch::Banner);
        m.Receive(std::string(host::launch::kRewardId), &Launch::Reward);
        m.Receive(std::string(host::launch::kLoadPreviewScreen), &Launch::Preview);
    }
};

class FocusJournal : public AudioFocusListener {
public:
    void OnAudioFocusChange(int focusChange) override {
        // The host calls this from a thread of its own, so the lists are guarded, and the thread's
        // id is kept to prove that it was another one.
        std::lock_guard lock(mutex);
        changes.push_back(focusChange);
        threads.push_back(std::this_thread::get_id());
    }
    std::mutex mutex;
    std::vector<int> changes;
    std::vector<std::thread::id> threads;
};

class DesktopHostTest : public test::EngineTest {
protected:
    void SetUp() override {
        ComponentTypes::Register<Dialog>("Dialog");
        ComponentTypes::Register<Launch>("Launch");
        HostBridge::Attach(host);
    }
    // This also covers the test that attaches a second host in place of the one from SetUp.
    void TearDown() override { HostBridge::Detach(); }

    // engine is a member of the base class and thus built before this initialiser uses it. The 1.5
    // is the recording time in seconds at which the audio focus is taken.
    std::shared_ptr<DesktopHost> host = std::make_shared<DesktopHost>(
        engine.hostMessages(), DesktopHostSettings{"/home/me/Videos", 1.5, nullptr});
};

TEST_F(DesktopHostTest, AnswersThePluginCallsOfTheExportScreenOnTheObjectAndOnTheClass) {
    HostCalls calls;
    calls.Connect();  // as the capture controller does on its first frame
    ASSERT_TRUE(calls.connected());
    // The context is empty until kSetContext fills it. That call answers with an empty HostValue,
    // which is not the same as the empty string returned for kPlayerScreen below.
    EXPECT_FALSE(host->context());
    EXPECT_EQ(calls.Call(host::kSetContext, {HostCalls::Activity()}), HostValue{});
    EXPECT_EQ(host->context(), DesktopHost::kActivity);
    EXPECT_EQ(calls.Call(host::kGetDirectoryDCIM), HostValue{std::string("/home/me/Videos")});
    const HostValue none[] = {HostValue{}};
    EXPECT_EQ(host->CallStatic(host::kPluginClass, host::kGetDirectoryDCIM, {}), HostValue{std::string("/home/me/Videos")});
    EXPECT_EQ(host->CallStatic(host::kPluginClass, host::kSetContext, none), HostValue{});

    EXPECT_FALSE(host->failed());
    EXPECT_EQ(calls.Call(host::kGetRfailed), HostValue{std::string("false")});
    calls.Call(host::kSetRfailedTrue);
    EXPECT_TRUE(host->failed());
    EXPECT_EQ(calls.Call(host::kGetRfailed), HostValue{std::string("true")});
    calls.Call(host::kSetRfailedFalse, {HostCalls::Activity()});
    EXPECT_FALSE(host->failed());

    EXPECT_FALSE(host->handOver());
    EXPECT_EQ(calls.Call(host::kPlayerScreen, {std::string("/v/Pulsereel_1.mp4"), std::string(host::kWithAds)}),
              HostValue{std::string()});
    EXPECT_EQ(host->handOver(), (HandOver{"/v/Pulsereel_1.mp4", "ads"}));
    // Unknown calls leave a line in the log, so an empty log shows that the host knew the calls
    // made above.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DesktopHostTest, ACompleteVideoIsKeptAndStartsTheDialogsHandOverOnTheNextFrame) {
    auto dialog = GameObject::Create(std::string(DesktopHost::kDialogObject))->AddComponent<Dialog>();
    HostCalls calls;
    calls.Connect();
    calls.Call(host::kVideoComplete, {std::string("/v/Pulsereel_7.mp4")});
    // The path is kept on the host at once, while the message delivered a frame later carries an
    // empty argument instead of the path.
    EXPECT_EQ(host->finishedFile(), "/v/Pulsereel_7.mp4");
    EXPECT_TRUE(dialog->received.empty());  // messages arrive at the start of a frame
    engine.RunFrame();
    EXPECT_THAT(dialog->received, ElementsAre(""));
}

TEST_F(DesktopHostTest, AnswersTheLaunchWithItsAdUnitIdsAndTheGoAheadAndCountsItsHomeCalls) {
    DesktopHostSettings settings;
    settings.interstitialUnit = "unit-i";
    settings.bannerUnit = "unit-b";
    settings.rewardUnit = "unit-r";
    auto launching = std::make_shared<DesktopHost>(engine.hostMessages(), settings);
    HostBridge::Attach(launching);
    auto launch = GameObject::Create(std::string(DesktopHost::kLaunchObject))->AddComponent<Launch>();
    HostCalls calls;
    calls.Connect();
    calls.Call(host::kLoadRemoteConfig, {HostCalls::Activity()});
    engine.RunFrame();
    EXPECT_THAT(launch->received, ElementsAre("interid=unit-i", "google_banner=unit-b", "Google_Reward=unit-r"));

    launch->received.clear();
    // The reply needs two turns: OnFrame runs the waiting call, which posts the message, and the
    // RunFrame after it delivers it. A frame without the host's turn before it delivers nothing.
    calls.CallOnUiThread(host::kLaunchApp, {HostCalls::Activity()});
    engine.RunFrame();
    EXPECT_TRUE(launch->received.empty());  // the answer comes after the host's own turn
    launching->OnFrame(std::nullopt);
    engine.RunFrame();
    EXPECT_THAT(launch->received, ElementsAre("LoadPreviewAndroidScreen="));

    EXPECT_EQ(launching->homeCalls(), 0);
    calls.Call(host::kCallHome, {HostCalls::Activity()});
    calls.CallOnUiThread(host::kCallTokenApi);
    // The token call was queued for the UI thread and needs this turn to be counted; the home call
    // was made directly.
    launching->OnFrame(std::nullopt);
    EXPECT_EQ(launching->homeCalls(), 1);
    EXPECT_EQ(launching->tokenApiCalls(), 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DesktopHostTest, UnknownCallsAreLoggedOnceAndAnswerNothing) {
    const HostValue path[] = {std::string("x?0")};
    // Nine calls leave three lines, one for each pair of target and method. The last pair uses a
    // method the plugin does answer, which shows that the target counts as well as the name.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(host->CallStatic(host::kBridgeClass, host::kGetParticlePath, path), HostValue{});
        EXPECT_EQ(host->Call(DesktopHost::kPlugin, host::kCallGallery, {}), HostValue{});
        EXPECT_EQ(host->Call({"other.Object", 9}, host::kGetDirectoryDCIM, {}), HostValue{});
    }
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) lines.push_back(line.text);
    EXPECT_THAT(lines, ElementsAre("Desktop host: no call com.root.bridge.AndroidPluginClass.getPrtclPth; answered with nothing",
                                   "Desktop host: no call com.tolk.marlo.AndroidPlugin.CallGallery; answered with nothing",
                                   "Desktop host: no call other.Object.getDirectoryDCIM; answered with nothing"));
}

TEST_F(DesktopHostTest, TakesTheFocusAwayOnceFromItsOwnThreadWhenTheRecordingReachesTheSetTime) {
    auto listener = std::make_shared<FocusJournal>();
    EXPECT_TRUE(host->RequestAudioFocus(listener));
    host->OnFrame(std::nullopt);  // no recording yet
    host->OnFrame(1.4);
    EXPECT_TRUE(listener->changes.empty());
    EXPECT_FALSE(host->focusLost());
    // 1.5 equals the set time, so reaching it is enough. The listener's lists are read right
    // afterwards, so OnFrame must not return before the other thread has finished with them.
    host->OnFrame(1.5);
    EXPECT_THAT(listener->changes, ElementsAre(DesktopHost::kAudioFocusLoss));
    EXPECT_NE(listener->threads[0], std::this_thread::get_id());
    EXPECT_TRUE(host->focusLost());
    host->OnFrame(1.6);
    host->OnFrame(9.0);
    EXPECT_EQ(listener->changes.size(), 1u);
}

TEST_F(DesktopHostTest, WithoutTheOptionTheFocusIsNeverTaken) {
    DesktopHost keeper(engine.hostMessages(), DesktopHostSettings{"/tmp", std::nullopt, nullptr});
    auto listener = std::make_shared<FocusJournal>();
    keeper.RequestAudioFocus(listener);
    // With no time set, 600 samples from 0 to 599 s must not trigger the loss.
    for (double seconds = 0; seconds < 600; seconds += 1.0) keeper.OnFrame(seconds);
    EXPECT_TRUE(listener->changes.empty());
}

TEST_F(DesktopHostTest, UiThreadCallsWaitForTheHostsTurnAfterTheFrame) {
    int ran = 0;
    host->RunOnUiThread([&] { ++ran; });
    host->RunOnUiThread([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    host->OnFrame(std::nullopt);
    EXPECT_EQ(ran, 2);
    // A second turn must find nothing to do, since work is removed once it has run; otherwise ran
    // would reach 4.
    host->OnFrame(std::nullopt);
    EXPECT_EQ(ran, 2);
}

TEST_F(DesktopHostTest, ToastsAndAddressesArePrintedAndAddressesKept) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* notices = open_memstream(&text, &size);
    DesktopHost printing(engine.hostMessages(), DesktopHostSettings{"/tmp", std::nullopt, notices});
    printing.ShowToast("Video saved");
    printing.OpenUrl("market://details?id=com.tolk.marlo");
    // Closing comes before text and size are read, as open_memstream settles both on flush or
    // close. The buffer is freed last, because the comparison still reads from it.
    std::fclose(notices);
    EXPECT_EQ(std::string(text, size),
              "pulsereel: toast: Video saved\npulsereel: open: market://details?id=com.tolk.marlo\n");
    std::free(text);
    EXPECT_THAT(printing.openedUrls(), ElementsAre("market://details?id=com.tolk.marlo"));
}

}  // namespace
}  // namespace pulsereel
