/*
 * Feeds beat effects one spectrum value a frame through BeatClock and checks when a beat fires and
 * when the phase after it ends. A beat is a crossing of the bias in either direction. BeatCounter
 * tallies crossings for the detection cases, while the ramp tests read a transform to see whether
 * an effect is ramping, resting or stuck between the two. The effect has to be added before the
 * first Play, since detection compares a frame's value with that of the frame before.
 */
#include <gtest/gtest.h>

#include "module/effects/AudioSpecturmBase.h"
#include "module/effects/TransformEffects.h"
#include "tests/module/effects/BeatTestSupport.h"

namespace pulsereel {
namespace {

using test::BeatClock;

// Counts beats and exposes the beat phase.
class BeatCounter final : public AudioSpecturmBase {
public:
    int beats = 0;
    // Runs the base's beat handling first, so the count adds to it instead of replacing it.
    void OnBeat() override {
        AudioSpecturmBase::OnBeat();
        ++beats;
    }
    bool beating() const { return m_IsBeat; }
};

struct DetectionCase {
    const char* name;
    double fps;
    std::vector<float> values;  // one a frame, from the effect's first frame
    int beats;
};

class Detection : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(Detection, CountsTheCrossings) {
    BeatClock clock(GetParam().fps);
    auto counter = GameObject::Create("effect")->AddComponent<BeatCounter>();
    for (float value : GetParam().values) clock.Play({value});
    EXPECT_EQ(counter->beats, GetParam().beats);
}

// At 240 fps a frame lasts about 4.2 ms, so of the four crossings in 9, 11, 9, 11, 9 two come too
// soon after a beat to count; at 60 fps, 16.7 ms apart, all four do. Comparisons with NaN are
// false, so neither the step into it nor the step out to 11 is a crossing.
INSTANTIATE_TEST_SUITE_P(
    BeatCore, Detection,
    ::testing::Values(
        DetectionCase{"RisingThenFalling", 60, {9, 11, 11, 10}, 2},          // 10 equals bias: not above it
        DetectionCase{"NoBeatOnTheFirstFrame", 60, {11}, 0},
        DetectionCase{"EarliestBeatOnTheSecondFrame", 60, {0, 11}, 1},
        DetectionCase{"ConsecutiveCrossingsAt60Fps", 60, {9, 11, 9, 11, 9}, 4},
        DetectionCase{"SecondCrossingSuppressedAbove200Fps", 240, {9, 11, 9, 11, 9}, 2},
        DetectionCase{"HoveringFiresOnEverySwing", 30, {9, 11, 9, 11, 9, 11, 9}, 6},
        DetectionCase{"NaNNeverFires", 60, {9, std::numeric_limits<float>::quiet_NaN(), 11}, 0},
        DetectionCase{"StayingAboveIsOneBeat", 60, {9, 11, 12, 13, 14}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BeatCore, FrameTimeZeroAllowsAtMostOneMoreBeatAndFreezesRamps) {
    BeatClock clock(60);
    auto object = GameObject::Create("effect");
    auto counter = object->AddComponent<BeatCounter>();
    object->AddComponent<AudioSyncWithGivenAxis>();
    clock.Play({9, 9});
    Time::SetTimeScale(0);
    // Five crossings, but no time passes between them: the time gathered before the stop pays for
    // one beat and the rest are refused.
    clock.Play({11, 9, 11, 9, 11});
    EXPECT_EQ(counter->beats, 1);
    EXPECT_EQ(object->transform().localScale, (Vector3{1, 1, 1}));  // the ramp's first step wrote the start value
    Time::SetTimeScale(1);
    clock.Play({9, 9, 11});
    EXPECT_EQ(counter->beats, 2);
}

TEST(BeatCore, FloatRampThatMissesItsTargetKeepsTheBeatPhaseUntilTheNextBeat) {
    BeatClock clock(60);
    auto object = GameObject::Create("effect");
    object->transform().localPosition = {0, 1.0f, 0};
    auto lift = object->AddComponent<AudioSyncWithGivenPos>();
    lift->max = 0.1f;
    lift->min = 1.0f;
    clock.Play({0, 11});
    // Holding 11 crosses nothing, so no new beat can restart the ramp during these frames.
    clock.Hold(11, 10);
    EXPECT_EQ(object->transform().localPosition.y, 0.100000024f);  // 1.0 + (0.1 - 1.0): three ulps above 0.1
    clock.Hold(11, 10);
    EXPECT_EQ(object->transform().localPosition.y, 0.100000024f);  // no rest step: still beating
    clock.Play({9});                                              // next beat restarts next to the target
    clock.Hold(9, 10);
    EXPECT_GT(object->transform().localPosition.y, 0.100000024f);  // reached 0.1 exactly, then rested toward 1
}

TEST(BeatCore, DeactivationMidRampStopsItButKeepsTheBeatPhase) {
    BeatClock clock(60);
    auto object = GameObject::Create("effect");
    auto scale = object->AddComponent<AudioSyncWithGivenAxis>();
    scale->max = {2, 2, 2};
    scale->timeToBeat = 1.0f;  // a long ramp
    // The beat falls on the second value; the third moves the scale a little way along the
    // one-second ramp.
    clock.Play({0, 11, 11});
    const Vector3 midRamp = object->transform().localScale;
    EXPECT_GT(midRamp.x, 1.0f);
    // Deactivating stops the ramp's coroutine before it can end the beat phase, and reactivating
    // does not resume it.
    object->SetActive(false);
    object->SetActive(true);
    clock.Hold(11, 30);
    EXPECT_EQ(object->transform().localScale, midRamp);  // no ramp, no rest step
    scale->timeToBeat = 0.025f;
    clock.Play({9});  // a beat: the new ramp ends the phase normally
    clock.Hold(9, 60);
    EXPECT_LT(object->transform().localScale.x, midRamp.x);
}

}  // namespace
}  // namespace pulsereel
