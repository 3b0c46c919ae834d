// Emission, simulation speed, sub-steps, size over lifetime, noise and seeds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ParticleFixture.h"

namespace pulsereel::test {
namespace {

// Copies the particles out, because particles() shows the system's live storage. The copy keeps
// its values through later frames and after the system is destroyed.
std::vector<Particle> Snapshot(const ParticleSystem& system) {
    return {system.particles().begin(), system.particles().end()};
}

// Pairs particles by index, so both lists must hold the same particles in the same order. The
// length of a drives the loop, so b must be at least as long. An empty a gives 0 instead of a
// division by zero.
float MeanDistance(const std::vector<Particle>& a, std::span<const Particle> b) {
    float total = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i) total += (a[i].position - b[i].position).Magnitude();
    return a.empty() ? 0.0f : total / static_cast<float>(a.size());
}

// One row of the emission table. The fixture's particles live 100 s, so none die within a case and
// the live count equals the number emitted.
struct EmissionCase {
    const char* name;
    float rate;
    std::vector<Burst> bursts;
    float duration;
    int maxParticles;
    int frames;
    std::size_t expected;
};

TEST_F(ParticleTest, EmissionCountsFollowTheRateAndTheBursts) {
    // The values are the start time, the count, the number of cycles, the interval between cycles
    // and the probability. Five particles at time 0 here.
    const Burst once{0.0f, 5, 1, 0.01f, 1.0f};
    // Fires 3 particles at 0.5 s and 3 more at 0.6 s. Thirty frames (1 s) therefore give 6, while
    // twelve frames (0.4 s) give none.
    const Burst twice{0.5f, 3, 2, 0.1f, 1.0f};
    const Burst never{0.0f, 5, 1, 0.01f, 0.0f};
    // A cycle count of 0 repeats without end. In 28 frames (0.93 s) it fires at 0, 0.25, 0.5 and
    // 0.75 s, which makes 4 x 2 = 8.
    const Burst forever{0.0f, 2, 0, 0.25f, 1.0f};
    // Thirty frames make one second, so a rate of 10 gives 10 particles in 30 frames and 5 in 15.
    // With a loop of 1 s, 75 frames (2.5 s) start three loops, at 0, 1 and 2 s, hence 3 x 5 = 15.
    // In the last row a rate of 1000 would reach 1000 particles, but the limit holds the count at
    // 50.
    const std::vector<EmissionCase> cases = {
        {"rate for a second", 10.0f, {}, 100.0f, 1000, 30, 10},
        {"rate for half a second", 10.0f, {}, 100.0f, 1000, 15, 5},
        {"one burst", 0.0f, {once}, 100.0f, 1000, 30, 5},
        {"a burst of two cycles", 0.0f, {twice}, 100.0f, 1000, 30, 6},
        {"a burst not reached yet", 0.0f, {twice}, 100.0f, 1000, 12, 0},
        {"a burst that never fires", 0.0f, {never}, 100.0f, 1000, 30, 0},
        {"a burst in every loop", 0.0f, {once}, 1.0f, 1000, 75, 15},
        {"a repeating burst", 0.0f, {forever}, 100.0f, 1000, 28, 8},
        {"rate and burst together", 10.0f, {once}, 100.0f, 1000, 30, 15},
        {"capped by maxParticles", 1000.0f, {}, 100.0f, 50, 30, 50},
    };
    for (const EmissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto system = MakeSystem();
        system->emission.rateOverTime = c.rate;
        system->emission.bursts = c.bursts;
        system->main.duration = c.duration;
        system->main.maxParticles = c.maxParticles;
        engine.RunFrames(c.frames);
        EXPECT_EQ(system->particleCount(), c.expected);
        // Removes this case's system and runs a frame before the next row makes its own, so that
        // systems do not pile up in the engine.
        Destroy(&system->gameObject());
        engine.RunFrame();
    }
}

// A one-shot system outlasts its own duration: it goes on playing past 0.5 s while its particles
// live, and stops once the last has died.
TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetimeAndAOneShotSystemStops) {
    auto system = MakeSystem();
    system->main.loop = false;
    system->main.duration = 0.5f;
    system->main.startLifetime = 1.0f;
    AddBurst(*system, 4);
    // 29 frames are 0.97 s, just inside the lifetime of 1 s. Two more frames bring the time to
    // 1.03 s, just past it.
    engine.RunFrames(29);
    EXPECT_EQ(system->particleCount(), 4u);
    EXPECT_TRUE(system->isPlaying());
    engine.RunFrames(2);
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_FALSE(system->isPlaying());
}

TEST_F(ParticleTest, SimulationSpeedZeroHoldsEveryParticleAndTwoRunsTwiceAsFast) {
    auto frozen = MakeSystem();
    frozen->main.startSpeed = 2.0f;
    frozen->main.gravityModifier = 0.5f;
    frozen->emission.rateOverTime = 20.0f;
    engine.RunFrames(10);
    frozen->main.simulationSpeed = 0.0f;
    const auto held = Snapshot(*frozen);
    // Without this check an empty snapshot would let the loop below pass while comparing nothing.
    ASSERT_FALSE(held.empty());
    engine.RunFrames(10);
    // The rate is still 20 a second, so ten normal frames would have added about six particles. An
    // equal count shows that emission is held too, not just movement.
    ASSERT_EQ(frozen->particleCount(), held.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(frozen->particles()[i].position, held[i].position);
        EXPECT_EQ(frozen->particles()[i].age, held[i].age);
    }

    // The same seed gives both systems the same random draws, so simulation speed is the one
    // difference between them.
    auto fast = MakeSystem(11);
    auto normal = MakeSystem(11);
    for (auto* system : {&fast, &normal}) {
        (*system)->main.startSpeed = 2.0f;
        (*system)->main.gravityModifier = 0.5f;
        AddBurst(**system, 10);
    }
    fast->main.simulationSpeed = 2.0f;
    engine.RunFrames(10);
    // Must be copied now: fast runs on during the next ten frames, while normal catches up.
    const auto fastAt10 = Snapshot(*fast);
    engine.RunFrames(10);
    // normal has now run 20 frames: as far as fast got in 10.
    ASSERT_EQ(normal->particleCount(), fastAt10.size());
    EXPECT_LT(MeanDistance(fastAt10, normal->particles()), 1e-4f);
    EXPECT_NEAR(normal->particles()[0].age, fastAt10[0].age, 1e-5f);
    // The counter-check. By now fast has simulated 40 frames to normal's 20, so the two must lie
    // clearly apart. Otherwise the closeness above could come from particles that barely move.
    EXPECT_GT(MeanDistance(Snapshot(*fast), normal->particles()), 0.5f);
}

// Gravity and noise change the velocity along the way, so a single step of a whole second would
// end elsewhere than thirty short ones. The results agree only if Simulate cuts a long time into
// short steps.
TEST_F(ParticleTest, ALongFrameMovesParticlesAsFarAsManyShortOnes) {
    auto longFrame = MakeSystem(5);
    auto shortFrames = MakeSystem(5);
    for (auto* system : {&longFrame, &shortFrames}) {
        (*system)->main.startSpeed = 3.0f;
        (*system)->main.gravityModifier = 1.0f;
        (*system)->noise.enabled = true;
        (*system)->emission.rateOverTime = 30.0f;
    }
    // Simulate advances one system directly, without engine frames, so both get one second in
    // total.
    longFrame->Simulate(1.0f);
    for (int i = 0; i < 30; ++i) shortFrames->Simulate(1.0f / 30.0f);
    ASSERT_EQ(longFrame->particleCount(), shortFrames->particleCount());
    EXPECT_LT(MeanDistance(Snapshot(*longFrame), shortFrames->particles()), 1e-3f);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticlesAndAnotherSeedOthers) {
    // Builds, runs and destroys a system of its own, so that nothing but the seed can differ
    // between runs. The snapshot is taken before Destroy and returned by value.
    auto run = [&](std::uint32_t seed) {
        auto system = MakeSystem(seed);
        system->main.startSpeed = MinMaxCurve::Between(1.0f, 3.0f);
        system->main.startSize = MinMaxCurve::Between(0.1f, 0.3f);
        system->shape.shapeType = ShapeType::Sphere;
        system->noise.enabled = true;
        system->emission.rateOverTime = 50.0f;
        system->Simulate(2.0f);
        auto particles = Snapshot(*system);
        Destroy(&system->gameObject());
        return particles;
    };
    const auto first = run(42), again = run(42), other = run(43);
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Compared exactly, with no tolerance: a repeated seed must reproduce the very same
        // floats.
        EXPECT_EQ(first[i].position, again[i].position);
        EXPECT_EQ(first[i].startSize, again[i].startSize);
    }
    // The rate alone decides how many particles there are, so another seed changes where they are
    // but not their number.
    ASSERT_EQ(first.size(), other.size());
    EXPECT_GT(MeanDistance(first, other), 0.1f);
}

TEST_F(ParticleTest, SizeOverLifetimeScalesEachAxisByItsCurveAndMultiplier) {
    auto system = MakeSystem();
    system->main.startSize = 2.0f;
    system->main.startLifetime = 2.0f;
    AddBurst(*system, 1);
    auto& size = system->sizeOverLifetime;
    size.enabled = true;
    size.separateAxes = true;
    // A multiplier times a curve over the particle's life. At half life this curve stands at 0.5,
    // so x is 2 x 1 x 0.5 = 1. The flat curve for y gives 2 x 2 x 1 = 4, and the constant for z
    // gives 2 x 3 = 6.
    size.x = MinMaxCurve(1.0f, AnimationCurve::Linear(1.0f, 0.0f));
    size.y = MinMaxCurve(2.0f, AnimationCurve::Linear(1.0f, 1.0f));
    size.z = 3.0f;
    engine.RunFrames(30);  // half the lifetime
    // A reference into the system's storage, good here because no further frame runs. The later
    // changes to the module show up through CurrentSize alone, without a new step.
    const Particle& p = system->particles()[0];
    const Vector3 half = system->CurrentSize(p);
    EXPECT_NEAR(half.x, 1.0f, 1e-4f);
    EXPECT_NEAR(half.y, 4.0f, 1e-4f);
    EXPECT_NEAR(half.z, 6.0f, 1e-4f);

    // On a curve the multiplier scales the curve: 2 x 3 x 0.5 = 3. On the constant z it replaces
    // the value: 2 x 0.5 = 1.
    size.SetXMultiplier(3.0f);
    size.SetZMultiplier(0.5f);
    EXPECT_NEAR(system->CurrentSize(p).x, 3.0f, 1e-4f);
    EXPECT_NEAR(system->CurrentSize(p).z, 1.0f, 1e-4f);

    size.separateAxes = false;  // x alone sizes the whole particle
    const Vector3 whole = system->CurrentSize(p);
    EXPECT_NEAR(whole.y, whole.x, 1e-6f);
    EXPECT_NEAR(whole.z, whole.x, 1e-6f);
}

TEST_F(ParticleTest, RaisingTheNoiseStrengthRaisesTheMeanDisplacement) {
    // Returns how far the particles move in one second, as a mean per axis. Start speed is zero,
    // so noise is what moves them.
    auto displacement = [&](float strength, bool separateX) {
        auto system = MakeSystem(9);
        system->shape.shapeType = ShapeType::Box;
        // A flat sheet spreads the 200 particles out, so that they sample different places of the
        // noise field.
        system->shape.boxSize = {8.0f, 8.0f, 0.0f};
        AddBurst(*system, 200);
        system->noise.enabled = true;
        system->noise.frequency = 1.0f;
        system->noise.scrollSpeed = 0.3f;
        // Chooses between the shared strength and the three strengths per axis. Both are filled
        // in, so one helper serves both modes.
        system->noise.separateAxes = separateX;
        system->noise.strength = strength;
        system->noise.strengthX = strength;
        system->noise.strengthY = 0.0f;
        system->noise.strengthZ = 0.0f;
        // This first short step fires the burst. The starting positions do not exist before it.
        system->Simulate(1.0f / 30.0f);
        const auto start = Snapshot(*system);
        system->Simulate(1.0f);
        Vector3 mean;
        for (std::size_t i = 0; i < start.size(); ++i) {
            const Vector3 d = system->particles()[i].position - start[i].position;
            // Absolute values keep moves in opposite directions from cancelling out in the mean.
            mean = mean + Vector3{std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)} / static_cast<float>(start.size());
        }
        Destroy(&system->gameObject());
        return mean;
    };
    EXPECT_EQ(displacement(0.0f, false), Vector3::Zero());
    const Vector3 weak = displacement(1.0f, false), strong = displacement(4.0f, false);
    EXPECT_GT(weak.Magnitude(), 0.05f);
    // Four times the strength must give more than twice the movement. The wide margin leaves room
    // for a response that is not linear.
    EXPECT_GT(strong.Magnitude(), 2.0f * weak.Magnitude());
    const Vector3 alongX = displacement(4.0f, true);
    EXPECT_GT(alongX.x, 0.1f);
    EXPECT_EQ(alongX.y, 0.0f);
    EXPECT_EQ(alongX.z, 0.0f);
}

TEST_F(ParticleTest, ShapesPlaceAndAimParticles) {
    struct ShapeCase {
        ShapeType type;
        float maxDistance;   // from the centre
        float minUpward;     // smallest y of the direction
    };
    // A minimum of -1 allows every direction. The cone opens 30 degrees from straight up, so y is
    // at least cos 30 = 0.866, and 0.85 leaves a little slack. Edge and Box aim straight up.
    for (const ShapeCase& c : {ShapeCase{ShapeType::Point, 0.0f, -1.0f}, ShapeCase{ShapeType::Circle, 2.0f, -1.0f},
                               ShapeCase{ShapeType::Sphere, 2.0f, -1.0f}, ShapeCase{ShapeType::Cone, 2.0f, 0.85f},
                               ShapeCase{ShapeType::Edge, 2.0f, 1.0f}, ShapeCase{ShapeType::Box, 1.0f, 1.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto system = MakeSystem();
        system->shape.shapeType = c.type;
        system->shape.radius = 2.0f;
        system->shape.angle = 30.0f;
        system->main.startSpeed = 1.0f;
        AddBurst(*system, 100);
        // Long enough to fire the burst at time 0, yet at speed 1 a particle moves just 0.0001,
        // well inside the 0.001 of slack below.
        system->Simulate(1e-4f);
        ASSERT_EQ(system->particleCount(), 100u);
        for (const Particle& p : system->particles()) {
            EXPECT_LE(p.position.Magnitude(), c.maxDistance + 1e-3f);
            EXPECT_NEAR(p.velocity.Magnitude(), 1.0f, 1e-4f);
            EXPECT_GE(p.velocity.y, c.minUpward - 1e-4f);
        }
        Destroy(&system->gameObject());
    }
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAMovingSystem) {
    auto local = MakeSystem();
    auto world = MakeSystem();
    world->main.simulationSpace = SimulationSpace::World;
    for (auto* system : {&local, &world}) {
        (*system)->shape.enabled = false;
        AddBurst(**system, 1);
        (*system)->transform().localPosition = {1, 0, 0};
    }
    // Both particles are born in this frame, while the objects stand at x = 1. With the shape off
    // and no start speed they sit exactly on the origin of their system, which allows exact
    // comparisons below.
    engine.RunFrame();
    local->transform().localPosition = {5, 0, 0};
    world->transform().localPosition = {5, 0, 0};
    engine.RunFrame();
    EXPECT_EQ(local->particles()[0].position, Vector3::Zero());           // moves with its object
    EXPECT_EQ(world->particles()[0].position, (Vector3{1, 0, 0}));        // stays where it was born
}

TEST_F(ParticleTest, PrewarmStartsAsIfACycleHadRun) {
    auto system = GameObject::Create("warm")->AddComponent<ParticleSystem>();
    EXPECT_TRUE(system->isPlaying());  // play on awake
    auto object = GameObject::Create("cold");
    // A component added to an active object starts playing at once, as shown above, which would be
    // too early for the prewarm settings. The inactive object holds that back until they are set.
    object->SetActive(false);
    auto warm = object->AddComponent<ParticleSystem>();
    warm->main.prewarm = true;
    warm->main.duration = 2.0f;
    warm->emission.rateOverTime = 10.0f;
    object->SetActive(true);  // wakes now, with the settings above
    // 2 s at 10 a second, present before a single frame has run.
    EXPECT_EQ(warm->particleCount(), 20u);
}

TEST_F(ParticleTest, ExtremeSettingsFromDataStayBoundedAndDoNotHang) {
    auto flood = MakeSystem();
    flood->main.maxParticles = 2000000000;
    flood->main.startLifetime = 1e30f;
    flood->emission.rateOverTime = 1e30f;
    // With an interval this tiny, a loop that stepped through the repeats one by one would in
    // effect not end, and the zero probability means no particle ever fills the system up to stop
    // it.
    flood->emission.bursts.push_back({0.0f, 2000000000, 0, 1e-30f, 0.0f});  // endless, never fires
    engine.RunFrames(2);
    EXPECT_EQ(flood->particleCount(), static_cast<std::size_t>(ParticleSystem::kMaxParticles));
    DestroyImmediate(&flood->gameObject());

    auto wild = MakeSystem();
    wild->main.duration = -1.0f;
    wild->main.startSpeed = 1e30f;
    wild->noise.enabled = true;
    wild->noise.frequency = 1e30f;
    wild->noise.octaveCount = 1000;
    AddBurst(*wild, 10);
    // 1e30 s could not be worked through in small steps, so the call returns only if the time is
    // bounded.
    wild->Simulate(1e30f);
    engine.RunFrames(2);
    EXPECT_EQ(wild->particleCount(), 10u);

    auto warm = MakeSystem();
    warm->main.duration = 1e30f;
    warm->main.prewarm = true;
    // Stopping and then simulating a moment leaves the system idle, so that the Play below is a
    // real start and runs the prewarm.
    warm->Stop();
    warm->Simulate(0.001f);  // nothing left: it stops playing
    ASSERT_FALSE(warm->isPlaying());
    warm->Play();            // prewarms a bounded time
    EXPECT_TRUE(warm->isPlaying());
}

}  // namespace
}  // namespace pulsereel::test
