/*
 * Checks the beat effects on particle systems: simulation speed, noise strength, particle size in
 * the renderer and size over lifetime. An Emitter supplies the targets, BeatClock plays one
 * spectrum value per frame, and the driven module is compared with the Lerp the effect should have
 * reached. With 1/60 s frames and a 0.025 s ramp, the steps fall at 0, 2/3 and 1 of the way,
 * followed by a frame that ends the ramp and then the first rest step. The later tests take the
 * targets away, before or during a ramp, and load the effects from a prefab.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/data/ObjectFile.h"
#include "module/effects/EffectTypes.h"
#include "module/effects/ParticleEffects.h"
#include "tests/module/effects/BeatTestSupport.h"

namespace pulsereel {
namespace {

using test::BeatClock;

// Must match the BeatClock(60) of the tests that use it; the expected ramp and rest values are
// worked out from it.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRest = 7.0f * kFrame;  // the rest step's fraction per frame with TotalTimeT 7

// The members are initialised in the order they are declared, and system and renderer are added to
// object, so object has to stay first. Create one after the clock.
struct Emitter {
    Handle<GameObject> object = GameObject::Create("particles");
    Handle<ParticleSystem> system = object->AddComponent<ParticleSystem>();
    Handle<ParticleSystemRenderer> renderer = object->AddComponent<ParticleSystemRenderer>();
};

// Reads just the constant of each axis curve, which is enough here because the effect writes
// constants.
Vector3 AxisStrengths(const NoiseModule& noise) {
    return {noise.strengthX.constant(), noise.strengthY.constant(), noise.strengthZ.constant()};
}

Vector3 Multipliers(const SizeOverLifetimeModule& size) {
    return {size.xMultiplier(), size.yMultiplier(), size.zMultiplier()};
}

// Min equals the default speed of 1, so the opening rest step changes nothing. The ramp then
// writes 1, 2.333 and 3, and the first rest step gives 3 - 2 x 7/60, about 2.767.
TEST(AudioSyncWithParticleSimulation, BeatDrivesTheSpeedToMaxThenItRests) {
    BeatClock clock(60);
    Emitter emitter;
    auto effect = emitter.object->AddComponent<AudioSyncWithParticleSimulation>();
    effect->min = 1;
    effect->max = 3;
    clock.Play({0, 11});
    EXPECT_EQ(emitter.system->main.simulationSpeed, 1.0f);  // the first step writes the start
    clock.Play({11});
    EXPECT_EQ(emitter.system->main.simulationSpeed, Mathf::Lerp(1, 3, kFrame / 0.025f));
    clock.Play({11});
    EXPECT_EQ(emitter.system->main.simulationSpeed, 3.0f);
    clock.Play({11, 11});  // the ramp ends; the rest step runs on the frame after
    EXPECT_EQ(emitter.system->main.simulationSpeed, Mathf::Lerp(3, 1, kRest));
}

// The ramp picks single strength or separate axes when it starts and keeps to that choice, while
// the rest step looks at the switch again in its own frame.
TEST(AudioSyncWithParticleNoice, SwitchIsReadOnceWhenTheRampStarts) {
    BeatClock clock(60);
    Emitter emitter;
    NoiseModule& noise = emitter.system->noise;
    auto effect = emitter.object->AddComponent<AudioSyncWithParticleNoice>();
    // Rest toward 1 keeps the single strength at its default of 1, so the ramp starts from a known
    // value.
    effect->min = 1;
    effect->max = 5;
    effect->_beatNoice = {2, 3, 4};
    clock.Play({0, 11});
    noise.separateAxes = true;  // during a single-strength ramp
    clock.Play({11, 11});
    EXPECT_EQ(noise.strength.constant(), 5.0f);
    // The axes still hold their defaults: the running ramp went on writing the single strength
    // after the switch was turned.
    EXPECT_EQ(AxisStrengths(noise), (Vector3{1, 1, 1}));
    clock.Play({11, 11});  // the ramp ends; the rest step already works per axis
    EXPECT_EQ(noise.strength.constant(), 5.0f);
    // Now the single strength stays at 5 and the axes ease toward the default rest vector of zero:
    // 1 - 7/60, about 0.883.
    EXPECT_EQ(AxisStrengths(noise), Lerp(Vector3{1, 1, 1}, Vector3{}, kRest));
}

TEST(AudioSyncWithParticleNoice, SeparateAxesRampToTheBeatVectorAndRestToTheRestVector) {
    BeatClock clock(60);
    Emitter emitter;
    NoiseModule& noise = emitter.system->noise;
    noise.separateAxes = true;
    auto effect = emitter.object->AddComponent<AudioSyncWithParticleNoice>();
    effect->_beatNoice = {2, 3, 4};
    effect->_restNoice = {1, 1, 1};
    clock.Play({0, 11, 11, 11});
    EXPECT_EQ(AxisStrengths(noise), (Vector3{2, 3, 4}));
    EXPECT_EQ(noise.strength.constant(), 1.0f);
    clock.Play({11, 11});
    // The same fraction applies to each axis, so those further from rest move further: x goes from
    // 2 to about 1.883, z from 4 to 3.65.
    EXPECT_EQ(AxisStrengths(noise), Lerp(Vector3{2, 3, 4}, Vector3{1, 1, 1}, kRest));
}

TEST(AudioSyncWithParticleNoice, ACurveIsReadAsItsConstantAndReplacedByAConstant) {
    BeatClock clock(60);
    Emitter emitter;
    NoiseModule& noise = emitter.system->noise;
    noise.strength = MinMaxCurve(2, AnimationCurve::Linear(0, 1));  // its constant is 0
    auto effect = emitter.object->AddComponent<AudioSyncWithParticleNoice>();
    effect->min = 0.5f;
    clock.Play({0});
    EXPECT_EQ(noise.strength.mode(), CurveMode::Constant);
    // The step starts from the curve's constant 0, not from its multiplier 2: 0.5 x 7/60, about
    // 0.058.
    EXPECT_EQ(noise.strength.constant(), Mathf::Lerp(0, 0.5f, kRest));
}

// The effect hands its value to the renderer before the ramp takes that frame's step, so the
// renderer runs one frame behind. The ramp's 0, 0.133 and 0.2 therefore show a frame late, and the
// first rest value, about 0.177, needs one frame more than in the other tests.
TEST(AudioSyncWithParticleScale, RendererShowsTheValueOfThePreviousFrame) {
    BeatClock clock(60);
    Emitter emitter;
    auto effect = emitter.object->AddComponent<AudioSyncWithParticleScale>();
    effect->max = 0.2f;
    clock.Play({0, 11, 11});
    EXPECT_EQ(emitter.renderer->minParticleSize, 0.0f);  // the ramp's second step ran after the renderer was set
    clock.Play({11});
    EXPECT_EQ(emitter.renderer->minParticleSize, Mathf::Lerp(0, 0.2f, kFrame / 0.025f));
    clock.Play({11});
    EXPECT_EQ(emitter.renderer->minParticleSize, 0.2f);
    clock.Play({11, 11});  // the ramp ends, then the first rest step, shown by the renderer a frame later
    EXPECT_EQ(emitter.renderer->minParticleSize, Mathf::Lerp(0.2f, 0, kRest));
}

struct PhaseCase {
    const char* name;
    // Multipliers set just before the beat; they decide which phase has a distance to cover.
    Vector3 start;
    // The ramp must still be running after the last entry; the test plays one more frame for it to
    // end.
    std::vector<Vector3> afterEachFrame;  // from the beat frame on
};

class SizeXyzPhases : public ::testing::TestWithParam<PhaseCase> {};

// In XYZ mode one ramp handles x, then y, then z, without restarting its time. Once the time has
// passed 0.025 s, the remaining axes reach the target in their first step, one frame apart,
// instead of ramping.
TEST_P(SizeXyzPhases, ThreePhasesShareOneClock) {
    BeatClock clock(60);
    Emitter emitter;
    SizeOverLifetimeModule& size = emitter.system->sizeOverLifetime;
    auto effect = emitter.object->AddComponent<AudioSyncwithParticleSize>();
    effect->axis = Axis::XYZ;
    effect->max = 2;
    effect->min = 1;
    clock.Play({0});  // set after the first frame's rest step
    size.SetXMultiplier(GetParam().start.x);
    size.SetYMultiplier(GetParam().start.y);
    size.SetZMultiplier(GetParam().start.z);
    for (const Vector3& expected : GetParam().afterEachFrame) {
        clock.Play({11});
        EXPECT_EQ(Multipliers(size), expected);
        EXPECT_TRUE(effect->IsCoroutineRunning("ParticleSimmulation"));
    }
    clock.Play({11});
    EXPECT_FALSE(effect->IsCoroutineRunning("ParticleSimmulation"));
    clock.Play({11});  // rest at timeStep per second
    // Size rests at timeStep x delta time instead of 7 x delta time: the fraction is 0.005/60, so
    // 2 falls to just about 1.99992 in a frame.
    const float back = Mathf::Lerp(2, 1, 0.005f * kFrame);
    EXPECT_EQ(Multipliers(size), (Vector3{back, back, back}));
}

// The value on a ramp's second step from 1 to 2: 1 + 0.01667 / 0.025 = 1.667.
const float kStep = Mathf::Lerp(1, 2, kFrame / 0.025f);

INSTANTIATE_TEST_SUITE_P(
    ParticleEffects, SizeXyzPhases,
    ::testing::Values(
        // x ramps; y lands in the step that ends x; z one step later.
        PhaseCase{"XMoves", {1, 1, 1}, {{1, 1, 1}, {kStep, 1, 1}, {2, 1, 1}, {2, 2, 1}, {2, 2, 2}}},
        // x already there: its phase ends at once with the clock at 0 and y ramps instead.
        PhaseCase{"XAtTarget", {2, 1, 1}, {{2, 1, 1}, {2, kStep, 1}, {2, 2, 1}, {2, 2, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioSyncwithParticleSize, SingleAxisRampsThatMultiplierAndRestsSlowly) {
    BeatClock clock(60);
    Emitter emitter;
    SizeOverLifetimeModule& size = emitter.system->sizeOverLifetime;
    auto effect = emitter.object->AddComponent<AudioSyncwithParticleSize>();
    effect->axis = Axis::y;
    effect->max = 3;
    effect->min = 1;
    clock.Play({0, 11, 11, 11});
    EXPECT_EQ(Multipliers(size), (Vector3{1, 3, 1}));
    clock.Play({11, 11});
    EXPECT_EQ(size.yMultiplier(), Mathf::Lerp(3, 1, 0.005f * kFrame));
    // 600 frames of 0.005/60 leave about 95% of the distance of 2, so y is near 2.902, barely
    // above the limit checked next.
    clock.Hold(11, 600);  // ten seconds later it is still near the beat value
    EXPECT_GT(size.yMultiplier(), 2.9f);
    EXPECT_EQ(size.xMultiplier(), 1.0f);
}

// ---- missing and destroyed targets -------------------------------------------------

struct TargetCase {
    const char* name;
    // Name the effect gives its coroutine. It must match exactly, since a misspelt name would make
    // the "not running" checks pass without testing anything.
    const char* ramp;
    // Adds the effect and returns it as the base type, so one test body can serve effects of
    // different classes.
    std::function<Behaviour&(GameObject&)> add;
};

class ParticleTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ParticleTargets, MissingTargetDoesNothing) {
    BeatClock clock(60);
    test::LogCapture log(LogLevel::Warning);
    auto bare = GameObject::Create("bare");
    Behaviour& effect = GetParam().add(*bare);
    // Crosses the threshold several times, so rest steps and beats both run without a target.
    clock.Play({0, 11, 0, 11, 11, 0});
    EXPECT_FALSE(effect.IsCoroutineRunning(GetParam().ramp));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_P(ParticleTargets, TargetDestroyedMidRampEndsQuietly) {
    BeatClock clock(60);
    test::LogCapture log(LogLevel::Warning);
    Emitter emitter;
    Behaviour& effect = GetParam().add(*emitter.object);
    clock.Play({0, 11});
    // Without this check the test could pass on a ramp that had never started.
    ASSERT_TRUE(effect.IsCoroutineRunning(GetParam().ramp));
    // Both go, because the effects do not share one target: the scale effect shows its value
    // through the renderer, the others through the system.
    DestroyImmediate(emitter.system);
    DestroyImmediate(emitter.renderer);
    // The first five frames outlast the ramp; the drop to 0 and the return to 11 then try a new
    // beat on the destroyed target.
    clock.Play({11, 11, 11, 11, 11, 0, 11});
    EXPECT_FALSE(effect.IsCoroutineRunning(GetParam().ramp));
    EXPECT_TRUE(log.Lines().empty());
}

// Max 4 keeps the target away from the starting values; a ramp already at its target would end in
// its first step, before the test could see it running.
template <class Effect>
TargetCase Case(const char* name, const char* ramp) {
    return {name, ramp, [](GameObject& object) -> Behaviour& {
                auto effect = object.AddComponent<Effect>();
                effect->max = 4;
                // Needs if constexpr: the other effect types have no _beatNoice, and a plain if
                // would not compile for them.
                if constexpr (std::is_same_v<Effect, AudioSyncWithParticleNoice>) effect->_beatNoice = {4, 4, 4};
                return *effect;
            }};
}

// Wraps the plain size case and changes its axis afterwards. The cast is valid because the wrapped
// function creates exactly that type; the copy of add is captured because c is gone when the test
// runs.
TargetCase XyzCase() {
    TargetCase c = Case<AudioSyncwithParticleSize>("SizeXYZ", "ParticleSimmulation");
    return {c.name, c.ramp, [add = c.add](GameObject& object) -> Behaviour& {
                Behaviour& effect = add(object);
                static_cast<AudioSyncwithParticleSize&>(effect).axis = Axis::XYZ;
                return effect;
            }};
}

INSTANTIATE_TEST_SUITE_P(ParticleEffects, ParticleTargets,
                         ::testing::Values(Case<AudioSyncWithParticleSimulation>("Simulation", "ParticleSimmulation"),
                                           Case<AudioSyncWithParticleNoice>("Noise", "ParticleNoice"),
                                           Case<AudioSyncWithParticleScale>("Scale", "SpwamSize"),
                                           Case<AudioSyncwithParticleSize>("Size", "ParticleSimmulation"), XyzCase()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleEffects, PrefabFilesSetTheirFieldsAndKeepTheDefaults) {
    BeatClock clock(30);
    RegisterEffectComponents();
    auto roots = BuildObjects(nlohmann::json::parse(R"({"objects": [{"id": 1, "components": [
        {"type": "AudioSyncwithParticleSize", "fields": {"axis": "XYZ", "max": 2, "timeStep": 0.5, "_IsAffectedToUserSetting": true}},
        {"type": "AudioSyncWithParticleNoice", "fields": {"_beatNoice": [1, 2, 3], "_restNoice": [0.5, 0.5, 0.5]}},
        {"type": "AudioSyncWithParticleSimulation", "fields": {"min": 1, "max": 4}},
        {"type": "AudioSyncWithParticleScale", "fields": {"max": 0.1}}]}]})"),
                              clock.engine().scenes().ActiveScene(), "test.prefab");
    auto size = roots[0]->GetComponent<AudioSyncwithParticleSize>();
    EXPECT_EQ(size->axis, Axis::XYZ);
    EXPECT_EQ(size->max, 2.0f);
    EXPECT_EQ(size->min, 0.0f);
    EXPECT_EQ(size->timeStep, 0.5f);
    EXPECT_EQ(size->bias, 10.0f);
    EXPECT_TRUE(size->_IsAffectedToUserSetting);
    // The loaded component has XYZ from the file, so the default axis is read from a fresh one.
    EXPECT_EQ(GameObject::Create("plain")->AddComponent<AudioSyncwithParticleSize>()->axis, Axis::x);
    auto noise = roots[0]->GetComponent<AudioSyncWithParticleNoice>();
    EXPECT_EQ(noise->_beatNoice, (Vector3{1, 2, 3}));
    EXPECT_EQ(noise->_restNoice, (Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(noise->timeToBeat, 0.025f);
    auto simulation = roots[0]->GetComponent<AudioSyncWithParticleSimulation>();
    EXPECT_EQ(simulation->min, 1.0f);
    EXPECT_EQ(simulation->max, 4.0f);
    EXPECT_EQ(simulation->TotalTimeT, 7.0f);
    EXPECT_EQ(roots[0]->GetComponent<AudioSyncWithParticleScale>()->max, 0.1f);
}

}  // namespace
}  // namespace pulsereel
