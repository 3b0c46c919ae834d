// The clock moved between realtime and offline mid-run, as a window's export does:
// every clock goes on from where it was, offline frames last exactly a frame, and
// real time does not run back when the window's clock returns.

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Time.h"

namespace pulsereel {
namespace {

TEST(ClockMode, TheClocksGoOnAcrossAMoveToOfflineAndBack) {
    TimeState time;
    time.mode = ClockMode::Realtime;
    for (int frame = 0; frame < 3; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        time.Advance();
    }
    const double beforeExport = time.unscaledTime;
    ASSERT_GT(beforeExport, 0.0);

    time.SetMode(ClockMode::Offline);
    for (int frame = 0; frame < 30; ++frame) time.Advance();
    EXPECT_NEAR(time.unscaledTime, beforeExport + 1.0, 1e-9) << "30 offline frames are one second, from where the clock was";
    EXPECT_FLOAT_EQ(time.unscaledDeltaTime, 1.0f / 30.0f);
    EXPECT_DOUBLE_EQ(time.RealtimeSinceStartup(), time.unscaledTime);

    // The offline second took far less wall time; real time goes on from the clock, not back to the wall's.
    const double offlineEnd = time.RealtimeSinceStartup();
    time.SetMode(ClockMode::Realtime);
    EXPECT_GE(time.RealtimeSinceStartup(), offlineEnd);
    EXPECT_LT(time.RealtimeSinceStartup(), offlineEnd + 0.5);
    time.Advance();
    EXPECT_LT(time.unscaledDeltaTime, 0.5f) << "the first window frame is not the offline run's wall time";
}

}  // namespace
}  // namespace pulsereel
