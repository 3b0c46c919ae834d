/*
 * Checks the bridge between the engine and the platform that hosts it, using a recording host in
 * place of a real one. Attach makes a host current for the whole process, and engine code such as
 * Application::OpenURL then reaches it through the bridge. The recording host notes each call,
 * gives back prepared answers and holds UI thread work until it is told to run it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Application.h"
#include "engine/host/Host.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingHost.h"

namespace pulsereel {
namespace {

class HostBridgeTest : public ::testing::Test {
protected:
    // The attached host is process-wide, so it is removed even when an assertion ends a test
    // early.
    void TearDown() override { HostBridge::Detach(); }
};

TEST_F(HostBridgeTest, AttachingAHostMarksTheAppAsHostedAndDetachingUndoesIt) {
    EXPECT_FALSE(Application::IsHostAttached());
    EXPECT_EQ(HostBridge::Current(), nullptr);
    auto host = std::make_shared<test::RecordingHost>();
    HostBridge::Attach(host);
    EXPECT_TRUE(Application::IsHostAttached());
    EXPECT_EQ(HostBridge::Current(), host);
    HostBridge::Detach();
    EXPECT_FALSE(Application::IsHostAttached());
}

TEST_F(HostBridgeTest, RecordingHostKeepsCallsAnswersAndUiThreadWork) {
    auto host = std::make_shared<test::RecordingHost>();
    host->Answer("getRfailed", std::string("true"));
    HostBridge::Attach(host);
    // No answer was prepared for "instance", so the call gives the empty value.
    const HostValue plugin = HostBridge::Current()->CallStatic("a.Plugin", "instance", {});
    EXPECT_TRUE(std::holds_alternative<std::monostate>(plugin));
    const HostValue args[] = {HostBridge::Current()->CurrentActivity()};
    EXPECT_EQ(std::get<std::string>(HostBridge::Current()->Call({"a.Plugin", 7}, "getRfailed", args)), "true");
    ASSERT_EQ(host->CallsOf("getRfailed").size(), 1u);
    EXPECT_EQ(host->CallsOf("getRfailed")[0].target, "object:a.Plugin");
    EXPECT_EQ(std::get<HostObject>(host->CallsOf("getRfailed")[0].arguments[0]), host->activity);

    bool ran = false;
    HostBridge::Current()->RunOnUiThread([&] { ran = true; });
    EXPECT_FALSE(ran);  // posted, not run inline
    // The result is the number of tasks that ran, here the single one posted above.
    EXPECT_EQ(host->RunUiThread(), 1);
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace pulsereel

namespace pulsereel {
namespace {

TEST(Application, OpenUrlGoesThroughTheHostWhenOneIsAttached) {
    test::LogCapture log;
    // Without a host the address is only logged.
    Application::OpenURL("market://details?id=x");
    EXPECT_TRUE(log.Contains("No host to open market://details?id=x"));
    auto host = std::make_shared<test::RecordingHost>();
    HostBridge::Attach(host);
    Application::OpenURL("market://details?id=x");
    // This test has no fixture to detach for it, so it detaches before the ASSERT that could
    // return early. The local pointer keeps the recorded calls readable.
    HostBridge::Detach();
    ASSERT_EQ(host->CallsOf("OpenUrl").size(), 1u);
    EXPECT_EQ(std::get<std::string>(host->CallsOf("OpenUrl")[0].arguments[0]), "market://details?id=x");
}

}  // namespace
}  // namespace pulsereel
