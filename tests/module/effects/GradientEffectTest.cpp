/*
 * Drives AudioSyncWithGradiant next to a UiGradient on one object and checks, frame by frame, the
 * rotation and offsets it writes there. A step from level 0 to 11 fires a beat, which starts ramps
 * towards the beat values; afterwards the values ease back to rest. Expected numbers are computed
 * from Time::DeltaTime() with float arithmetic, so most can be compared exactly. The clock is
 * created before the fixture in each test that uses both.
 */
#include <gtest/gtest.h>

#include "engine/data/ObjectFile.h"
#include "engine/ui/MeshEffects.h"
#include "module/effects/EffectTypes.h"
#include "module/effects/GradientEffect.h"
#include "tests/module/effects/BeatTestSupport.h"

namespace pulsereel {
namespace {

using test::BeatClock;

// Members are initialised in the order written, so object must stay first: the other two are added
// to it.
struct Fixture {
    Handle<GameObject> object = GameObject::Create("gradient");
    Handle<UiGradient> gradient = object->AddComponent<UiGradient>();
    Handle<AudioSyncWithGradiant> effect = object->AddComponent<AudioSyncWithGradiant>();
};

// Brings the spin speed to 120 degrees per second with one beat (rest speed 120
// keeps it there).
void SpinUp(BeatClock& clock, AudioSyncWithGradiant& effect) {
    effect.IsSynchronizeRotation = true;
    effect.gradiantRotateMax = 120;
    effect.gradiantRotateMin = 120;
    // The ramp lasts 0.025 s, about one and a half frames at 60 per second, so the frames held at
    // 11 are enough for it to finish. Later frames then turn at a steady speed.
    clock.Play({0, 11, 11, 11, 11, 11});
    ASSERT_FALSE(effect.IsCoroutineRunning("UIGradientRotation"));
}

TEST(AudioSyncWithGradiant, SpinWrapsFromAbove180ToMinus180) {
    BeatClock clock(60);
    Fixture f;
    f.gradient->direction = GradientDirection::Angle;
    SpinUp(clock, *f.effect);
    // At 60 frames per second this is 120 / 60 = 2 degrees.
    const float step = Time::DeltaTime() * 120.0f;
    f.gradient->SetRotation(179);
    clock.Play({11});
    EXPECT_EQ(f.gradient->rotation(), 179.0f + step);
    EXPECT_NEAR(f.gradient->rotation(), 181.0f, 1e-4);
    clock.Play({11});
    // The wrap comes before the step and looks at the old angle. So 179 may grow to 181, and only
    // the next frame resets it to -180 and adds 2, giving -178.
    EXPECT_EQ(f.gradient->rotation(), -180.0f + step);
    EXPECT_NEAR(f.gradient->rotation(), -178.0f, 1e-4);
    f.gradient->SetRotation(-300);  // no wrap below -180
    clock.Play({11});
    EXPECT_EQ(f.gradient->rotation(), -300.0f + step);
}

TEST(AudioSyncWithGradiant, HorizontalGradientReadsMinus90AndDoesNotTurn) {
    BeatClock clock(60);
    Fixture f;
    f.gradient->direction = GradientDirection::Horizontal;
    SpinUp(clock, *f.effect);
    const float step = Time::DeltaTime() * 120.0f;
    clock.Play({11, 11});
    EXPECT_EQ(f.gradient->rotation(), -90.0f);
    // Each frame reads -90, adds 2 and stores -88, but the next read gives -90 again, so the turn
    // never builds up.
    EXPECT_EQ(f.gradient->storedRotation(), -90.0f + step);
}

TEST(AudioSyncWithGradiant, InherentRampStartsFromTheAngleAsRead) {
    BeatClock clock(60);
    Fixture f;
    f.gradient->direction = GradientDirection::Horizontal;
    // The stored 45 is hidden by the horizontal direction, which reads as -90. The ramp must start
    // from -90 and end at the beat angle 30.
    f.gradient->SetRotation(45);
    f.effect->IsSynchronizeRotation = true;
    f.effect->rotatinType = RotationType::Inherent;
    f.effect->gradiantRotateMax = 30;
    f.effect->gradiantRotateMin = -90;
    clock.Play({0, 11});
    EXPECT_EQ(f.gradient->storedRotation(), -90.0f);
    clock.Play({11, 11});
    EXPECT_EQ(f.gradient->storedRotation(), 30.0f);
}

// The offset is at its beat value already, so its ramp ends in the beat call and
// ends the shared beat phase: the offset rests while the two-axis ramp runs on,
// overwriting the two-axis rest step each frame.
TEST(AudioSyncWithGradiant, FirstRampToEndEndsTheBeatPhaseForAll) {
    BeatClock clock(60);
    Fixture f;
    f.effect->IsSynchronizeOffset = true;
    f.effect->IsSynchronizeVerticleHorizontalOffset = true;
    f.effect->IsSynchronizeTwoColor = true;
    f.effect->IsSynchronizeFourColor = true;
    f.effect->maxGradiant = 1;
    f.effect->maxVhOffset = {1, 0.5f};
    clock.Play({0});
    f.gradient->SetOffset2({0, 1});  // x the second offset, y the first
    clock.Play({11});
    // About 0.117 at 60 frames per second: the share of the remaining distance covered by one rest
    // step.
    const float factor = 7.0f * Time::DeltaTime();
    EXPECT_FALSE(f.effect->IsCoroutineRunning("UIGradientOffset"));
    EXPECT_TRUE(f.effect->IsCoroutineRunning("UIGradientVerticleAndHorizontalOffset"));
    // The two-axis ramp wrote its start inside the beat call; then both rest steps ran.
    const float first = Mathf::Lerp(Mathf::Lerp(1, 0, factor), 0, factor);
    EXPECT_EQ(f.gradient->offset2(), (Vector2{0, first}));
    clock.Play({11});
    const Vector2 second = f.gradient->offset2();
    // One frame is two thirds of the ramp, giving about 0.667 on both axes. It starts from the
    // value at the beat, {0, 1}, not from the rested 0.780.
    EXPECT_EQ(second, Lerp(Vector2{0, 1}, Vector2{1, 0.5f}, Time::DeltaTime() / 0.025f));
    clock.Play({11});
    EXPECT_EQ(f.gradient->offset2(), (Vector2{1, 0.5f}));
    clock.Play({11, 11});
    EXPECT_FALSE(f.effect->IsCoroutineRunning("UIGradientVerticleAndHorizontalOffset"));
    // The ramp ended without writing; two frames of rest since, the first offset
    // resting twice a frame (offset and two-axis offset alike).
    const auto rest = [factor](float v, int times) {
        for (int i = 0; i < times; ++i) v = Mathf::Lerp(v, 0, factor);
        return v;
    };
    EXPECT_EQ(f.gradient->offset2(), (Vector2{rest(1, 2), rest(0.5f, 4)}));
}

TEST(AudioSyncWithGradiant, OffsetRampAndRestAndAMissingGradient) {
    BeatClock clock(60);
    Fixture f;
    f.effect->IsSynchronizeOffset = true;
    f.effect->maxGradiant = 0.8f;
    f.effect->minGradiant = 0.4f;
    clock.Play({0});
    // One rest step from 0 towards 0.4, about 0.047.
    EXPECT_EQ(f.gradient->offset(), Mathf::Lerp(0, 0.4f, 7.0f * Time::DeltaTime()));
    clock.Play({11, 11, 11});
    EXPECT_EQ(f.gradient->offset(), 0.8f);
    // This object never has a gradient, while the fixture loses its own between two runs of
    // frames. In both cases the effect must keep updating and let its offset ramp end.
    auto bare = GameObject::Create("bare");
    auto idle = bare->AddComponent<AudioSyncWithGradiant>();
    idle->IsSynchronizeOffset = idle->IsSynchronizeRotation = idle->IsSynchronizeVerticleHorizontalOffset = true;
    clock.Play({0, 11, 11});
    DestroyImmediate(f.gradient);
    clock.Play({0, 11, 11, 11, 11});
    EXPECT_FALSE(f.effect->IsCoroutineRunning("UIGradientOffset"));
    EXPECT_FALSE(idle->IsCoroutineRunning("UIGradientOffset"));
}

TEST(AudioSyncWithGradiant, PrefabFilesSetTheirFields) {
    BeatClock clock(30);
    RegisterEffectComponents();
    auto roots = BuildObjects(nlohmann::json::parse(R"({"objects": [{"id": 1, "components": [
        {"type": "AudioSyncWithGradiant", "fields": {"rotatinType": "Inherent", "maxVhOffset": [0.5, 0.25],
         "IsSynchronizeRotation": true, "gradiantRotateMax": 45}}]}]})"),
                              clock.engine().scenes().ActiveScene(), "test.prefab");
    auto effect = roots[0]->GetComponent<AudioSyncWithGradiant>();
    EXPECT_EQ(effect->rotatinType, RotationType::Inherent);
    EXPECT_EQ(effect->maxVhOffset, (Vector2{0.5f, 0.25f}));
    EXPECT_TRUE(effect->IsSynchronizeRotation);
    EXPECT_EQ(effect->gradiantRotateMax, 45.0f);
    // The JSON leaves out minGradiant and timeToBeat, so these are the effect's own defaults.
    EXPECT_EQ(effect->minGradiant, 0.0f);
    EXPECT_EQ(effect->timeToBeat, 0.025f);
}

}  // namespace
}  // namespace pulsereel
