#pragma once
// A particle system component: emits particles from a shape, moves them under
// gravity and turbulence noise, colours and sizes them along their lifetime.
// Its ParticleSystemRenderer (on the same object) draws them.
//
// The simulation advances in LateUpdate by the scaled frame time times
// main.simulationSpeed, in sub-steps of at most kMaxStep so a long frame moves
// the same as several short ones. Each system draws from its own generator
// (randomSeed), so a run is the same every time for a given seed.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/particles/NoiseField.h"
#include "engine/particles/ParticleModules.h"

namespace pulsereel {

struct Particle {
    Vector3 position;        ///< in the system's space (local or world)
    Vector3 velocity;        ///< units per second, same space
    float age = 0.0f;        ///< seconds lived
    float lifetime = 1.0f;   ///< seconds it lives
    float startSize = 1.0f;  ///< world units
    float rotation = 0.0f;   ///< degrees
    Color startColor;        ///< straight alpha
    float random = 0.0f;     ///< 0..1, this particle's pick between two curves or constants
    std::uint32_t frame = 0; ///< first sprite-sheet frame

    float NormalizedAge() const { return age / lifetime; }
};

class ParticleSystem : public Behaviour {
public:
    /// The longest simulated step: larger frames are cut into pieces this long.
    static constexpr float kMaxStep = 1.0f / 30.0f;
    /// Steps one frame may take; a frame longer than this covers (a frozen app
    /// resuming) is simulated in fewer, longer steps rather than stalling.
    static constexpr int kMaxStepsPerFrame = 64;
    /// Live particles at most whatever maxParticles says: memory stays bounded for outside data.
    static constexpr std::int32_t kMaxParticles = 100000;
    /// Particles one step may emit (a huge rate or burst count from outside data).
    static constexpr int kMaxEmitPerStep = 100000;
    /// Finer octaves than this add nothing visible at our sizes and only cost time.
    static constexpr int kMaxNoiseOctaves = 4;
    /// Particles one worker moves at a time; smaller systems move on the calling thread.
    static constexpr std::size_t kParallelChunk = 2048;
    /// Seconds a prewarm simulates at most: a cycle from outside data may be endless.
    static constexpr float kMaxPrewarm = 60.0f;

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    NoiseModule noise;
    TextureSheetAnimationModule textureSheetAnimation;
    /// Seeds this system's generator; 0 takes a seed from the engine's generator on wake. Default 0.
    std::int32_t randomSeed = 0;

    void Awake() override;
    void LateUpdate() override;

    /// Starts (or resumes) emitting from the beginning of a cycle if stopped.
    void Play();
    /// Stops emitting; live particles play out.
    void Stop();
    /// Removes every live particle.
    void Clear();
    /// Advances by `seconds` of system time (already scaled), in sub-steps.
    void Simulate(float seconds);
    /// Re-seeds the generator and the noise field and empties the system.
    void SetRandomSeed(std::uint32_t seed);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && !stopped_; }
    /// Seconds into the current cycle.
    float time() const { return cycleTime_; }
    std::size_t particleCount() const { return particles_.size(); }
    std::span<const Particle> particles() const { return particles_; }

    /// Size along x, y and z of a particle now (start size times size over lifetime).
    Vector3 CurrentSize(const Particle& particle) const;
    /// Colour of a particle now (start colour times colour over lifetime).
    Color CurrentColor(const Particle& particle) const;

    static void Describe(FieldList<ParticleSystem>& f);

private:
    void Step(float dt);
    /// Emits `count` particles spread evenly over the last `spread` seconds.
    void Emit(int count, float spread);
    void EmitOne(float age);
    /// Emits the bursts that fire in [from, to) of the cycle, aged up to `stepEnd`.
    void FireBursts(float from, float to, float stepEnd);

    RandomGenerator random_;
    NoiseField field_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool stopped_ = false;
    bool seeded_ = false;
    float cycleTime_ = 0.0f;
    float totalTime_ = 0.0f;      // seconds simulated, for the noise scroll
    double emitCarry_ = 0.0;      // the fraction of a particle owed by the rate
};

}  // namespace pulsereel
