/*
 * Runs the particle simulation: a Step moves the live particles, removes the expired ones, emits
 * new ones and then advances the clocks. LateUpdate feeds frame time through Simulate, which cuts
 * it into steps, while Play calls Step directly to prewarm. Rate emission and bursts both end in
 * EmitOne, the one place where particles are created. playing_ and stopped_ together hold three
 * states: idle, emitting, and stopped with particles still playing out. Spawning draws from
 * random_ in a fixed order, so adding, removing or reordering a draw changes what a given seed
 * produces.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleWorkers.h"

namespace pulsereel {
namespace {

constexpr float kGravity = 9.81f;  // world units per second squared at gravityModifier 1

bool Finite(float v) { return std::isfinite(v); }

// A zero, tiny, infinite or NaN length gives `fallback`, so the division cannot spread bad values
// into positions.
Vector3 Normalized(Vector3 v, Vector3 fallback) {
    const float length = v.Magnitude();
    return length > 1e-6f && Finite(length) ? v / length : fallback;
}

Vector3 RandomUnitVector(RandomGenerator& random) {
    return Normalized(random.InsideUnitSphere(), {0.0f, 1.0f, 0.0f});
}

/// A fraction of the radius, uniform over the area (power 2) or volume (power 3)
/// of the shell between 1 - thickness and 1.
float RadialFraction(RandomGenerator& random, float thickness, float power) {
    // Interpolates in area or volume and takes the root afterwards; a plain lerp of the radius
    // would crowd the centre. With thickness 0.5 and power 2, inner is 0.25, and a draw of 0.5
    // gives sqrt(0.625), about 0.79. Thickness 0 makes inner 1, so the result stays on the rim.
    const float inner = std::pow(1.0f - Mathf::Clamp01(thickness), power);
    return std::pow(Mathf::Lerp(inner, 1.0f, random.NextFloat()), 1.0f / power);
}

}  // namespace

void ParticleSystem::Awake() {
    // A seed set before waking is kept. Seeding has to come before Play, since it clears the
    // particles a prewarm would have made.
    if (!seeded_) SetRandomSeed(randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed)
                                                : static_cast<std::uint32_t>(Random::Range(1, std::numeric_limits<int>::max())));
    if (main.playOnAwake) Play();
}

void ParticleSystem::LateUpdate() {
    if (playing_) Simulate(Time::DeltaTime() * main.simulationSpeed);
}

void ParticleSystem::SetRandomSeed(std::uint32_t seed) {
    random_.Seed(seed);
    field_ = NoiseField(seed);
    seeded_ = true;
    Clear();
}

void ParticleSystem::Play() {
    // Already emitting: nothing restarts. A stopped system with live particles gets past this and
    // begins a new cycle, but is not `fresh`, so it skips the prewarm.
    if (playing_ && !stopped_) return;
    const bool fresh = !playing_;
    playing_ = true;
    stopped_ = false;
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0;
    if (fresh && main.prewarm && main.loop && main.duration > 0.0f) {
        // One whole cycle (at most kMaxPrewarm seconds of it) in ordinary steps.
        const float seconds = std::min(main.duration, kMaxPrewarm);
        // The default 5 seconds become 150 steps. Simulate would squeeze them into
        // kMaxStepsPerFrame longer ones, hence the direct calls to Step.
        const int steps = static_cast<int>(std::ceil(seconds / kMaxStep));
        for (int i = 0; i < steps; ++i) Step(seconds / static_cast<float>(steps));
    }
}

void ParticleSystem::Stop() { stopped_ = true; }

void ParticleSystem::Clear() {
    particles_.clear();
    emitCarry_ = 0.0;
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // time.
    if (!(seconds > 0.0f) || !Finite(seconds)) return;
    // 0.05 s becomes two steps of 0.025 s; 10 s would need 300, so it runs as 64 steps of about
    // 0.156 s.
    const int steps = std::clamp(static_cast<int>(std::ceil(seconds / kMaxStep)), 1, kMaxStepsPerFrame);
    const float dt = seconds / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) Step(dt);
}

Vector3 ParticleSystem::CurrentSize(const Particle& p) const {
    const float s = p.startSize;
    if (!sizeOverLifetime.enabled) return {s, s, s};
    const float t = p.NormalizedAge();
    if (!sizeOverLifetime.separateAxes) {
        // p.random is fixed at birth, so a particle keeps its place between two curves as it ages
        // instead of flickering.
        const float k = s * sizeOverLifetime.x.Evaluate(t, p.random);
        return {k, k, k};
    }
    return {s * sizeOverLifetime.x.Evaluate(t, p.random), s * sizeOverLifetime.y.Evaluate(t, p.random),
            s * sizeOverLifetime.z.Evaluate(t, p.random)};
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    if (!colorOverLifetime.enabled) return p.startColor;
    return p.startColor * colorOverLifetime.color.Evaluate(p.NormalizedAge());
}

void ParticleSystem::Step(float dt) {
    // Forces, in the space the particles live in.
    Vector3 gravity{0.0f, -kGravity * main.gravityModifier.Evaluate(cycleTime_ / std::max(main.duration, 1e-6f), 1.0f), 0.0f};
    // Local particles turn with the object, so world-down is expressed in its frame: if the object
    // is turned so that its +x points up, gravity pulls along local -x.
    if (main.simulationSpace == SimulationSpace::Local) gravity = transform().rotation().Inverse().Rotate(gravity);
    const Vector3 dv = gravity * dt;
    const bool stir = noise.enabled;
    const int octaves = std::clamp(noise.octaveCount, 1, kMaxNoiseOctaves);
    const float frequency = Finite(noise.frequency) ? noise.frequency : 0.0f;
    const float amplitude = noise.damping ? frequency : 1.0f;
    // Uses totalTime_ because cycleTime_ wraps, which would make the noise jump at the start of
    // each cycle.
    const Vector3 scroll = Vector3{1.0f, 1.0f, 1.0f} * (noise.scrollSpeed * totalTime_);

    // Writes only the particles in [begin, end) and draws nothing from random_, so ranges can run
    // side by side and the split does not alter the result.
    const auto move = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            Particle& p = particles_[i];
            p.age += dt;
            p.velocity = p.velocity + dv;
            // Noise is added to this step's motion and not to p.velocity, so pushes do not build
            // up as gravity does.
            Vector3 motion = p.velocity;
            if (stir) {
                const float t = p.NormalizedAge();
                Vector3 strength;
                if (noise.separateAxes)
                    strength = {noise.strengthX.Evaluate(t, p.random), noise.strengthY.Evaluate(t, p.random),
                                noise.strengthZ.Evaluate(t, p.random)};
                else
                    strength = Vector3::One() * noise.strength.Evaluate(t, p.random);
                const Vector3 push = field_.Push(p.position * frequency + scroll, octaves);
                motion = motion + Vector3::Scale(push, strength) * amplitude;
            }
            p.position = p.position + motion * dt;
        }
    };
    const std::size_t count = particles_.size();
    if (count >= kParallelChunk * 2 && Engine::HasCurrent()) {
        // Rounds up: 5000 particles make three chunks of 2048, 2048 and 904. The removal below
        // reorders particles_, so it relies on the chunks being finished when Run returns.
        const int chunks = static_cast<int>((count + kParallelChunk - 1) / kParallelChunk);
        Engine::Current().Service<ParticleWorkers>().Run(chunks, [&](int chunk) {
            const std::size_t begin = static_cast<std::size_t>(chunk) * kParallelChunk;
            move(begin, std::min(begin + kParallelChunk, count));
        });
    } else {
        move(0, count);
    }
    for (std::size_t i = 0; i < particles_.size();) {
        if (particles_[i].age < particles_[i].lifetime) {
            ++i;
            continue;
        }
        // The last particle fills the gap, and `i` stays put so that the moved one is checked too.
        // This avoids shifting the rest, but particle order is not kept.
        particles_[i] = particles_.back();
        particles_.pop_back();
    }

    if (isEmitting() && emission.enabled) {
        const float duration = std::max(main.duration, 1e-6f);
        const float rate = emission.rateOverTime.Evaluate(cycleTime_ / duration, random_.NextFloat());
        if (rate > 0.0f && Finite(rate)) {
            // At 100 per second and a 0.025 s step, 2.5 are owed: two are emitted and 0.5 is
            // carried, so the next step emits three. Whole particles above kMaxEmitPerStep are
            // dropped, not carried.
            emitCarry_ += static_cast<double>(rate) * dt;
            const double whole = std::floor(emitCarry_);
            emitCarry_ -= whole;
            Emit(static_cast<int>(std::min(whole, static_cast<double>(kMaxEmitPerStep))), dt);
        }
        const float end = cycleTime_ + dt;
        // A step across the cycle's end is split in two. With duration 5, a step from 4.99 to 5.02
        // covers [4.99, 5) here and [0, 0.02) of the next cycle below.
        FireBursts(cycleTime_, std::min(end, duration), end);
        if (end >= duration && main.loop && main.duration > 0.0f) FireBursts(0.0f, end - duration, end - duration);
    }

    totalTime_ += dt;
    // Advanced after emission, which needs the cycle time at the start of the step.
    cycleTime_ += dt;
    if (cycleTime_ >= main.duration) {
        if (main.loop && main.duration > 0.0f)
            cycleTime_ = std::fmod(cycleTime_, main.duration);
        else
            stopped_ = true;
    }
    // Going idle ends the updates from LateUpdate and makes the next Play a fresh one that may
    // prewarm.
    if (stopped_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::FireBursts(float from, float to, float stepEnd) {
    int fired = 0;
    // `fired` is shared by the bursts of this call, so together they stay within kMaxEmitPerStep.
    // The particles of one firing share an age, the time from the firing to the end of the step.
    const auto fire = [&](const Burst& burst, double at) {
        if (random_.NextFloat() >= burst.probability) return;
        const int count = std::min(burst.count, kMaxEmitPerStep - fired);
        for (int k = 0; k < count; ++k) EmitOne(stepEnd - static_cast<float>(at));
        fired += count;
    };
    for (const Burst& burst : emission.bursts) {
        if (burst.count <= 0 || !Finite(burst.time)) continue;
        const bool repeats = burst.repeatInterval > 0.0f && Finite(burst.repeatInterval) && burst.cycleCount != 1;
        if (!repeats) {
            if (burst.time >= from && burst.time < to) fire(burst, burst.time);
            continue;
        }
        // Firings k with from <= time + k * interval < to, k counted from 0.
        const double interval = burst.repeatInterval;
        // For time 1, interval 0.5 and the range [2, 2.6), first is 2 and last is 3, firing at 2.0
        // and 2.5. If `to` were 2.5, last would be 2, leaving that firing to the next step.
        const double first = std::max(0.0, std::ceil((from - burst.time) / interval));
        double last = std::ceil((to - burst.time) / interval) - 1.0;
        if (burst.cycleCount > 0) last = std::min(last, static_cast<double>(burst.cycleCount - 1));
        // Counted apart from k: a tiny interval makes k too large for ++k to change it.
        int firings = 0;
        // Both limits are needed: with probability 0 `fired` never grows, and `firings` alone ends
        // the loop.
        for (double k = first; k <= last && firings < kMaxEmitPerStep && fired < kMaxEmitPerStep; ++k, ++firings)
            fire(burst, burst.time + k * interval);
    }
}

// Ages sit at the middle of equal slices, oldest first: two particles over 0.03 s get 0.0225 and
// 0.0075.
void ParticleSystem::Emit(int count, float spread) {
    if (count <= 0) return;
    // Particles emitted over a step are spread over it, so a steady rate is not
    // clumped into step-sized pulses.
    for (int k = 0; k < count; ++k)
        EmitOne(spread * (static_cast<float>(count - k) - 0.5f) / static_cast<float>(count));
}

void ParticleSystem::EmitOne(float age) {
    const auto cap = static_cast<std::size_t>(std::clamp(main.maxParticles, 0, kMaxParticles));
    if (particles_.size() >= cap) return;
    // Reserving the whole cap at once avoids repeated regrowth. Storage can move here, so a span
    // from particles() must not be held across a step.
    if (particles_.capacity() < cap) particles_.reserve(cap);
    Vector3 position, direction{0.0f, 1.0f, 0.0f};
    if (shape.enabled) {
        const float r = std::max(shape.radius, 0.0f);
        switch (shape.shapeType) {
            case ShapeType::Point: {
                const float a = random_.Range(0.0f, 2.0f * Mathf::kPi);
                direction = {std::cos(a), std::sin(a), 0.0f};
                break;
            }
            case ShapeType::Circle: {
                const float a = random_.Range(0.0f, 2.0f * Mathf::kPi);
                const Vector3 out{std::cos(a), std::sin(a), 0.0f};
                position = out * (r * RadialFraction(random_, shape.radiusThickness, 2.0f));
                direction = out;
                break;
            }
            case ShapeType::Sphere: {
                const Vector3 out = RandomUnitVector(random_);
                position = out * (r * RadialFraction(random_, shape.radiusThickness, 3.0f));
                direction = out;
                break;
            }
            case ShapeType::Cone: {
                const float a = random_.Range(0.0f, 2.0f * Mathf::kPi);
                const float u = RadialFraction(random_, shape.radiusThickness, 2.0f);
                // The same fraction sets place and tilt, so the centre goes straight up and the
                // rim leans by the full angle. At radius 0 there is no place to follow, and a
                // separate draw fills the cone whatever the thickness.
                const float spread = r > 0.0f ? u : std::sqrt(random_.NextFloat());
                const float tilt = Mathf::Clamp(shape.angle, 0.0f, 90.0f) * Mathf::kDeg2Rad * spread;
                position = Vector3{std::cos(a), 0.0f, std::sin(a)} * (r * u);
                direction = {std::sin(tilt) * std::cos(a), std::cos(tilt), std::sin(tilt) * std::sin(a)};
                break;
            }
            case ShapeType::Box:
                position = {shape.boxSize.x * (random_.NextFloat() - 0.5f), shape.boxSize.y * (random_.NextFloat() - 0.5f),
                            shape.boxSize.z * (random_.NextFloat() - 0.5f)};
                break;
            case ShapeType::Edge: position = {r * random_.Range(-1.0f, 1.0f), 0.0f, 0.0f}; break;
        }
        // Opposite directions can cancel out in the blend; Normalized then falls back to the
        // shape's own direction.
        if (shape.randomDirectionAmount > 0.0f)
            direction = Normalized(Lerp(direction, RandomUnitVector(random_), Mathf::Clamp01(shape.randomDirectionAmount)), direction);
    }

    const float t = cycleTime_ / std::max(main.duration, 1e-6f);
    Particle p;
    p.random = random_.NextFloat();
    p.lifetime = main.startLifetime.Evaluate(t, random_.NextFloat());
    // NormalizedAge divides by the lifetime, so a particle without a positive, finite one is never
    // stored.
    if (!(p.lifetime > 0.0f) || !Finite(p.lifetime)) return;
    const float speed = main.startSpeed.Evaluate(t, random_.NextFloat());
    p.startSize = main.startSize.Evaluate(t, random_.NextFloat());
    p.rotation = main.startRotation.Evaluate(t, random_.NextFloat());
    p.startColor = main.startColor.Pick(random_);
    if (textureSheetAnimation.enabled && textureSheetAnimation.randomStartFrame) p.frame = random_.NextBits();
    p.velocity = direction * (Finite(speed) ? speed : 0.0f);
    if (main.simulationSpace == SimulationSpace::World) {
        // World particles take the object's placement once, at birth, and do not follow it
        // afterwards. Velocity is only rotated, so the object's scale does not change the speed.
        const Matrix4x4 toWorld = transform().LocalToWorldMatrix();
        position = toWorld.MultiplyPoint(position);
        p.velocity = transform().rotation().Rotate(p.velocity);
    }
    // Half the lifetime is the most a newborn may have used up, so a very short-lived one is not
    // stored already expired: lifetime 0.02 with age 0.03 starts at 0.01.
    p.age = std::min(age, p.lifetime * 0.5f);
    p.position = position + p.velocity * p.age;
    particles_.push_back(p);
}

// Only settings are listed; live particles, clocks and play state are left out.
void ParticleSystem::Describe(FieldList<ParticleSystem>& f) {
    f.Field("main", &ParticleSystem::main);
    f.Field("emission", &ParticleSystem::emission);
    f.Field("shape", &ParticleSystem::shape);
    f.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    f.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    f.Field("noise", &ParticleSystem::noise);
    f.Field("textureSheetAnimation", &ParticleSystem::textureSheetAnimation);
    f.Field("randomSeed", &ParticleSystem::randomSeed);
}

}  // namespace pulsereel
