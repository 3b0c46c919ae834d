/*
 * Checks when routines and repeated calls run, counted in frames. Waiter's routines note
 * Time::FrameCount() after each wait, and the tests compare those numbers with the expected
 * frames. The test engine advances 1/30 second a frame, so seconds turn into exact frame counts. A
 * routine belongs to the component that started it and ends when it is stopped by name, when its
 * object is deactivated or destroyed, or when it throws.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

// Counts the steps of its routines and the frame each step ran on.
class Waiter : public Behaviour {
public:
    std::vector<std::uint64_t> resumedOn;

    Routine WaitScaled(float seconds) {
        // Counts scaled time, so it slows down with the time scale and stands still at 0;
        // WaitForSecondsRealtime ignores the scale.
        co_await WaitForSeconds{seconds};
        resumedOn.push_back(Time::FrameCount());
    }
    Routine WaitReal(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        resumedOn.push_back(Time::FrameCount());
    }
    Routine EveryFrame() {
        for (;;) {
            resumedOn.push_back(Time::FrameCount());
            co_await NextFrame();
        }
    }
    // Takes a pointer because the condition is read again on later frames; the bool must outlive
    // the routine.
    Routine Until(const bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        resumedOn.push_back(Time::FrameCount());
    }
};

class RoutineTest : public test::EngineTest {
protected:
    // Returns a plain reference, which does not notice destruction: after the object is destroyed
    // it must not be used.
    Waiter& MakeWaiter() { return *GameObject::Create("w")->AddComponent<Waiter>(); }
};

struct WaitCase {
    const char* name;
    float timeScale;
    bool realtime;
    float seconds;
    std::vector<std::uint64_t> expected;  // frames on which the wait ended, within 40 frames
};

class WaitTable : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTable, ResumesOnTheRightFrame) {
    const WaitCase& c = GetParam();
    Waiter& waiter = MakeWaiter();
    engine.RunFrame();  // started during frame 1
    Time::SetTimeScale(c.timeScale);
    waiter.StartCoroutine("wait", c.realtime ? waiter.WaitReal(c.seconds) : waiter.WaitScaled(c.seconds));
    engine.RunFrames(40);
    EXPECT_EQ(waiter.resumedOn, c.expected);
}

// Waits start in frame 1. Half a second is 15 frames of 1/30 second, so it ends on frame 16; at
// half speed it takes 30 frames and ends on 31. Zero seconds still gives up the current frame and
// ends on 2.
INSTANTIATE_TEST_SUITE_P(
    Routines, WaitTable,
    ::testing::Values(WaitCase{"HalfSecondAt30Fps", 1.0f, false, 0.5f, {16}},
                      WaitCase{"ScaledWaitStandsStillAtTimeScale0", 0.0f, false, 0.5f, {}},
                      WaitCase{"RealtimeWaitRunsAtTimeScale0", 0.0f, true, 0.5f, {16}},
                      WaitCase{"HalfSpeedTakesTwiceAsLong", 0.5f, false, 0.5f, {31}},
                      WaitCase{"ZeroSecondsIsNextFrame", 1.0f, false, 0.0f, {2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, FirstStepRunsInsideStartAndLaterStepsOncePerFrame) {
    Waiter& waiter = MakeWaiter();
    engine.RunFrames(2);
    // Two frames have run, so the step made inside StartCoroutine notes 2, and the three frames
    // after it note 3, 4 and 5.
    waiter.StartCoroutine("tick", waiter.EveryFrame());
    EXPECT_EQ(waiter.resumedOn, (std::vector<std::uint64_t>{2}));
    engine.RunFrames(3);
    EXPECT_EQ(waiter.resumedOn, (std::vector<std::uint64_t>{2, 3, 4, 5}));
    EXPECT_TRUE(waiter.IsCoroutineRunning("tick"));
}

TEST_F(RoutineTest, StopByNameEndsOnlyThatName) {
    Waiter& waiter = MakeWaiter();
    waiter.StartCoroutine("a", waiter.EveryFrame());
    // 100 seconds are 3000 frames, so "b" is sure to be still waiting after the three frames
    // below.
    waiter.StartCoroutine("b", waiter.WaitScaled(100));
    waiter.StopCoroutine("a");
    engine.RunFrames(3);
    EXPECT_EQ(waiter.resumedOn.size(), 1u);  // only the first step of "a"
    EXPECT_FALSE(waiter.IsCoroutineRunning("a"));
    EXPECT_TRUE(waiter.IsCoroutineRunning("b"));
    waiter.StopAllCoroutines();
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DeactivationEndsRoutinesForGood) {
    Waiter& waiter = MakeWaiter();
    waiter.StartCoroutine("tick", waiter.EveryFrame());
    engine.RunFrames(2);
    waiter.gameObject().SetActive(false);
    engine.RunFrames(2);
    waiter.gameObject().SetActive(true);
    engine.RunFrames(2);
    // Frame 0 is the step made before any RunFrame. Activating the object again does not bring the
    // routine back, so frames 3 to 6 are missing.
    EXPECT_EQ(waiter.resumedOn, (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_FALSE(waiter.IsCoroutineRunning("tick"));
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefusedAndLogged) {
    Waiter& waiter = MakeWaiter();
    waiter.gameObject().SetActive(false);
    // Calling EveryFrame() only creates the routine; its body first runs when it is started, so a
    // refused start leaves resumedOn empty.
    waiter.StartCoroutine("tick", waiter.EveryFrame());
    EXPECT_TRUE(waiter.resumedOn.empty());
    EXPECT_TRUE(log.Contains("Routine 'tick' not started"));
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    Waiter& waiter = MakeWaiter();
    waiter.StartCoroutine("tick", waiter.EveryFrame());
    // The routine still refers to the component through its members, so it must end with it; from
    // here on only the engine is asked.
    DestroyImmediate(&waiter.gameObject());
    engine.RunFrames(2);
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFirstFrameTheConditionHolds) {
    Waiter& waiter = MakeWaiter();
    bool flag = false;
    waiter.StartCoroutine("until", waiter.Until(&flag));
    engine.RunFrames(3);
    flag = true;
    engine.RunFrames(3);
    // The flag turns true after frame 3, so frame 4 is the first to see it.
    EXPECT_EQ(waiter.resumedOn, (std::vector<std::uint64_t>{4}));
}

TEST_F(RoutineTest, RoutineThatThrowsIsLoggedAndEnded) {
    struct Thrower : Behaviour {
        Routine Fail() {
            // Waiting first moves the throw out of StartCoroutine and into a frame, where the
            // engine has to catch it.
            co_await NextFrame();
            throw std::runtime_error("boom");
        }
    };
    auto thrower = GameObject::Create("t")->AddComponent<Thrower>();
    thrower->StartCoroutine("fail", thrower->Fail());
    engine.RunFrames(2);
    EXPECT_TRUE(log.Contains("Routine fail of 't' failed: boom"));
    EXPECT_FALSE(thrower->IsCoroutineRunning("fail"));
}

TEST_F(RoutineTest, InvokeRepeatingCallsAfterTheDelayThenEveryPeriodUntilCancelled) {
    Waiter& waiter = MakeWaiter();
    std::vector<std::uint64_t> calls;
    waiter.InvokeRepeating("tick", 0.1f, 0.2f, [&] { calls.push_back(Time::FrameCount()); });
    engine.RunFrames(20);
    // The delay of 0.1 second is 3 frames and the period of 0.2 is 6, giving 3, 9 and 15. The next
    // call would be due on 21, after the cancel.
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{3, 9, 15}));
    EXPECT_TRUE(waiter.IsInvoking("tick"));
    waiter.CancelInvoke("tick");
    engine.RunFrames(20);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_FALSE(waiter.IsInvoking("tick"));
}

TEST_F(RoutineTest, FrameTimeIsZeroWhileTheTimeScaleIsZero) {
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 30.0f);
    Time::SetTimeScale(0);
    engine.RunFrames(3);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 30.0f);
    // Only the first frame ran at full scale, so game time stays at one frame while the unscaled
    // clocks count all four.
    EXPECT_DOUBLE_EQ(Time::GameTime(), 1.0 / 30.0);
    EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 4.0 / 30.0);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 4.0 / 30.0);
}

}  // namespace
}  // namespace pulsereel
