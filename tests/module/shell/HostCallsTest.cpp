/*
 * These tests check how HostCalls passes calls to a recording host through HostBridge. Connect
 * fetches the plug-in instance, Call then goes to that object, and CallBridge goes to the bridge
 * class without needing a connected object. CallOnUiThread waits in the host's queue until
 * RunUiThread. With no host attached, the same calls do nothing.
 */
#include <gtest/gtest.h>

#include "module/shell/HostCalls.h"
#include "module/shell/HostProtocol.h"
#include "tests/support/RecordingHost.h"

namespace pulsereel {
namespace {

class HostCallsTest : public ::testing::Test {
protected:
    std::shared_ptr<test::RecordingHost> host = std::make_shared<test::RecordingHost>();
    // HostBridge keeps its host statically, so a host left attached here would still be there for
    // the next test.
    void TearDown() override { HostBridge::Detach(); }
};

TEST_F(HostCallsTest, WithAHostCallsAreMadeOnThePluginObjectWithTheirArguments) {
    host->Answer(std::string(host::kInstance), HostObject{std::string(host::kPluginClass), 42});
    host->Answer(std::string(host::kGetDirectoryDCIM), std::string("/videos"));
    HostBridge::Attach(host);
    HostCalls calls;
    calls.Connect();
    ASSERT_TRUE(calls.connected());
    calls.Call(host::kSetContext, {HostCalls::Activity()});
    EXPECT_EQ(std::get<std::string>(calls.Call(host::kGetDirectoryDCIM)), "/videos");
    HostCalls::CallBridge(host::kRemoveParticleTag, {HostCalls::Activity(), std::string("17")});

    const auto made = host->Calls();
    // The four are the instance lookup made by Connect, setContext, the directory query and the
    // bridge call, in that order.
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(made[0].target, host::kPluginClass);
    EXPECT_EQ(made[0].method, host::kInstance);
    EXPECT_EQ(made[1].target, "object:" + std::string(host::kPluginClass));
    EXPECT_EQ(std::get<HostObject>(made[1].arguments[0]), host->activity);
    EXPECT_EQ(made[3].target, host::kBridgeClass);
    EXPECT_EQ(std::get<std::string>(made[3].arguments[1]), "17");
}

TEST_F(HostCallsTest, UiThreadCallsArePostedNotRunInline) {
    HostBridge::Attach(host);
    HostCalls calls;
    calls.Connect();
    calls.CallOnUiThread(host::kLaunchApp, {HostCalls::Activity()});
    EXPECT_TRUE(host->CallsOf(std::string(host::kLaunchApp)).empty());
    host->RunUiThread();
    EXPECT_EQ(host->CallsOf(std::string(host::kLaunchApp)).size(), 1u);
}

TEST_F(HostCallsTest, WithoutAHostEveryCallIsSkipped) {
    HostCalls calls;
    calls.Connect();
    EXPECT_FALSE(calls.connected());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(calls.Call(host::kGetRfailed)));
    calls.CallOnUiThread(host::kCallGallery);
    EXPECT_FALSE(HostCalls::Activity());
    // Attaching a host afterwards shows that the skipped calls were dropped, not queued for a
    // later host.
    HostBridge::Attach(host);
    EXPECT_TRUE(host->Calls().empty());
}

}  // namespace
}  // namespace pulsereel
