/*
 * Plays beats into the effects that scale, lift, spin and shake a transform, and checks where it
 * stands after given frames. The first frame, at 0, lets an effect settle or take its centre; a
 * test then sets the start it needs, and 11 crosses the threshold of 10 and begins the ramp. The
 * ramp's first step runs in the beat frame and writes the start value, so movement shows from the
 * next frame on. The last test loads effects from a prefab and checks which fields the file sets
 * and which keep their defaults.
 */
#include <gtest/gtest.h>

#include "engine/data/ObjectFile.h"
#include "engine/ui/RectTransform.h"
#include "module/effects/EffectTypes.h"
#include "module/effects/TransformEffects.h"
#include "tests/module/effects/BeatTestSupport.h"

namespace pulsereel {
namespace {

using test::BeatClock;

TEST(AudioSyncWithGivenAxis, DefaultPulseReachesOnePercentInTwoFramesThenEasesBack) {
    BeatClock clock(60);
    auto object = GameObject::Create("pulse");
    object->AddComponent<AudioSyncWithGivenAxis>();
    clock.Play({0, 11});
    EXPECT_EQ(object->transform().localScale, (Vector3{1, 1, 1}));  // first step writes the start
    clock.Play({11});
    // Two thirds of the way from 1 to 1.01, about 1.0067; the test asks just for a value strictly
    // between the ends.
    const float mid = object->transform().localScale.x;
    EXPECT_GT(mid, 1.0f);
    EXPECT_LT(mid, 1.01f);
    clock.Play({11});
    EXPECT_EQ(object->transform().localScale, (Vector3{1.01f, 1.01f, 1.01f}));
    clock.Play({11});  // the ramp ends; rest resumes on the next frame
    clock.Play({11});
    // Rest covers 7/60 of the way back in a frame: 1.01 - 0.01 x 0.1167, about 1.00883.
    const float rest = Mathf::Lerp(1.01f, 1.0f, 7.0f * (1.0f / 60.0f));
    EXPECT_EQ(object->transform().localScale.x, rest);
}

struct AxisCase {
    const char* name;
    Axiss axiss;
    // Scale expected after the beat frame, starting from {1.3, 1, 0.8}: a driven axis keeps its
    // current value, the others are set to the rest value 1.
    Vector3 firstWrite;
};

class AxisPinning : public ::testing::TestWithParam<AxisCase> {};

// The ramp's first step already writes the whole vector. With X chosen, 1.3 stays as the start of
// the ramp and z jumps from 0.8 to 1 in the same frame.
TEST_P(AxisPinning, OtherAxesArePinnedToRest) {
    BeatClock clock(60);
    auto object = GameObject::Create("pulse");
    auto effect = object->AddComponent<AudioSyncWithGivenAxis>();
    effect->axiss = GetParam().axiss;
    effect->max = {2, 2, 2};
    clock.Play({0});
    // Set after the first frame, so its rest step cannot pull the uneven scale toward 1 before the
    // beat.
    object->transform().localScale = {1.3f, 1.0f, 0.8f};
    clock.Play({11});
    EXPECT_EQ(object->transform().localScale, GetParam().firstWrite);
}

INSTANTIATE_TEST_SUITE_P(TransformEffects, AxisPinning,
                         ::testing::Values(AxisCase{"All", Axiss::All, {1.3f, 1.0f, 0.8f}},
                                           AxisCase{"X", Axiss::x, {1.3f, 1, 1}}, AxisCase{"Y", Axiss::y, {1, 1.0f, 1}},
                                           AxisCase{"Z", Axiss::z, {1, 1, 0.8f}},
                                           AxisCase{"UnknownValueActsAsAll", static_cast<Axiss>(7), {1.3f, 1.0f, 0.8f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioSyncWithGivenAxis, SingleAxisGrowsOnlyThatAxis) {
    BeatClock clock(60);
    auto object = GameObject::Create("pulse");
    auto effect = object->AddComponent<AudioSyncWithGivenAxis>();
    effect->axiss = Axiss::y;
    effect->max = {1, 2, 1};
    clock.Play({0});
    object->transform().localScale = {1.3f, 1.0f, 0.8f};
    clock.Play({11, 11, 11});
    const Vector3 scale = object->transform().localScale;
    // Was 1.3 before the beat: an axis that is not driven does not keep its old value.
    EXPECT_EQ(scale.x, 1.0f);
    EXPECT_EQ(scale.z, 1.0f);
    EXPECT_GT(scale.y, 1.0f);
}

TEST(AudioSyncWithGivenPos, BeatAtTheTargetEndsInsideTheBeatCall) {
    BeatClock clock(60);
    auto object = GameObject::Create("lift");
    auto effect = object->AddComponent<AudioSyncWithGivenPos>();
    effect->max = 5;
    effect->min = 0;
    clock.Play({0});
    object->transform().localPosition = {3, 5, 7};
    // Beat with y already at max: the ramp ends in its first step, inside the beat
    // call, so the same frame's update finds the rest phase and rests.
    clock.Play({11});
    // The rest step takes y from 5 to 5 - 5 x 7/60, about 4.417, while x and z keep their values.
    EXPECT_EQ(object->transform().localPosition, (Vector3{3, Mathf::Lerp(5, 0, 7.0f / 60.0f), 7}));
    EXPECT_FALSE(effect->IsCoroutineRunning("MoveToPosition"));
}

// defaultPos acts as the spin speed in degrees per second: 90 / 60 turns 1.5 degrees in a frame,
// backwards here, which reads as 358.5. With time scale 0 the frame time is 0, so two more frames
// add nothing.
TEST(AudioSyncWithRotation, InvertedSpinTurnsBackwardsAndStopsWithTheClock) {
    BeatClock clock(60);
    auto object = GameObject::Create("spin");
    auto effect = object->AddComponent<AudioSyncWithRotation>();
    effect->isInvertRotate = true;
    effect->defaultPos = 90;
    // Min equal to the current speed keeps the rest step from changing it, so the angle depends on
    // one speed.
    effect->min = 90;
    clock.Play({0});
    EXPECT_NEAR(object->transform().localEulerAngles().z, 360 - 1.5, 1e-3);
    Time::SetTimeScale(0);
    clock.Play({0, 0});
    EXPECT_NEAR(object->transform().localEulerAngles().z, 360 - 1.5, 1e-3);
}

TEST(AudioSyncWithRotation, BeatSpeedsTheSpinUp) {
    BeatClock clock(60);
    auto object = GameObject::Create("spin");
    auto effect = object->AddComponent<AudioSyncWithRotation>();
    effect->max = 600;
    effect->min = 60;
    effect->defaultPos = 60;
    clock.Play({0, 11, 11, 11});
    // The ramp drives the speed, not the angle: from 60 it reaches 600 on the third frame of the
    // beat.
    EXPECT_EQ(effect->defaultPos, 600.0f);
}

// At 30 frames per second a frame, 0.033 s, is longer than the 0.025 s ramp, so the ramp's second
// step already reaches the full radius.
TEST(AudioSyncWithRandomLocalPos, VibratesAroundItsFirstPositionKeepingZ) {
    BeatClock clock(30);
    auto object = GameObject::Create("shake");
    object->transform().localPosition = {10, 20, 30};
    object->AddComponent<AudioSyncWithRandomLocalPos>();
    clock.Play({0, 0});
    EXPECT_EQ(object->transform().localPosition, (Vector3{10, 20, 30}));  // radius 0: held at the centre
    object->transform().localPosition = {50, 50, 31};  // moved by other code: overwritten next frame, z kept
    clock.Play({11});
    clock.Play({11, 11});
    const Vector3 p = object->transform().localPosition;
    EXPECT_EQ(p.z, 31);
    const float dx = p.x - 10, dy = p.y - 20;
    // 100 is the square of a radius of 10; the small extra allows for float rounding.
    EXPECT_LE(dx * dx + dy * dy, 100.0f + 1e-3f);
    EXPECT_GT(dx * dx + dy * dy, 0.0f);
}

// An interface element placed by its anchors vibrates around where the anchors
// put it, not around the origin its local position has before the first layout.
TEST(AudioSyncWithRandomLocalPos, AnInterfaceElementVibratesAroundItsAnchoredPlace) {
    BeatClock clock(30);
    auto parent = RectTransform::CreateObject("panel");
    static_cast<RectTransform&>(parent->transform()).sizeDelta = {400, 400};
    auto object = RectTransform::CreateObject("sparkle", &parent->transform());
    static_cast<RectTransform&>(object->transform()).anchoredPosition = {-150, 120};
    object->AddComponent<AudioSyncWithRandomLocalPos>()->max = 5;
    clock.Play({0, 11, 11});
    const Vector3 p = object->transform().localPosition;
    // The radius is 5, so neither coordinate may leave the anchored place by more than that, plus
    // a little for rounding. Shaking around the origin would miss -150 by far.
    EXPECT_NEAR(p.x, -150, 5.01f);
    EXPECT_NEAR(p.y, 120, 5.01f);
}

}  // namespace
}  // namespace pulsereel

namespace pulsereel {
namespace {

TEST(TransformEffects, PrefabFilesSetTheirFieldsAndKeepTheDefaults) {
    BeatClock clock(30);
    // Comes before BuildObjects, which finds the components by the type names in the file.
    RegisterEffectComponents();
    auto roots = BuildObjects(nlohmann::json::parse(R"({"objects": [{"id": 1, "components": [
        {"type": "AudioSyncWithGivenAxis", "fields": {"axiss": "y", "max": [1, 1.5, 1], "_IsAffectedToUserSetting": true}},
        {"type": "AudioSyncWithRotation", "fields": {"bias": 4, "isInvertRotate": true}}]}]})"),
                              clock.engine().scenes().ActiveScene(), "test.prefab");
    auto scale = roots[0]->GetComponent<AudioSyncWithGivenAxis>();
    EXPECT_EQ(scale->axiss, Axiss::y);
    // The file gives max as an array of three numbers, read in the order x, y, z.
    EXPECT_EQ(scale->max, (Vector3{1, 1.5f, 1}));
    EXPECT_TRUE(scale->_IsAffectedToUserSetting);
    // Fields the file leaves out keep the values of a newly added component; the timings in the
    // tests above depend on these defaults.
    EXPECT_EQ(scale->bias, 10.0f);
    EXPECT_EQ(scale->timeStep, 0.005f);
    EXPECT_EQ(scale->timeToBeat, 0.025f);
    EXPECT_EQ(scale->TotalTimeT, 7.0f);
    auto spin = roots[0]->GetComponent<AudioSyncWithRotation>();
    EXPECT_EQ(spin->bias, 4.0f);
    EXPECT_TRUE(spin->isInvertRotate);
}

}  // namespace
}  // namespace pulsereel
