#pragma once
// A particle system on a fresh object, set up the same way for every test: a
// fixed seed, particles that live long, start at rest and feel no gravity, and
// no emission until the test asks for it.

#include "engine/particles/ParticleSystem.h"
#include "tests/support/EngineTest.h"

namespace pulsereel::test {

class ParticleTest : public EngineTest {
protected:
    Handle<ParticleSystem> MakeSystem(std::uint32_t seed = 7) {
        auto system = GameObject::Create("particles")->AddComponent<ParticleSystem>();
        system->main.startLifetime = 100.0f;
        system->main.startSpeed = 0.0f;
        system->main.duration = 100.0f;
        system->emission.rateOverTime = 0.0f;
        system->SetRandomSeed(seed);
        return system;
    }
    static void AddBurst(ParticleSystem& system, int count, float time = 0.0f) {
        pulsereel::Burst burst;
        burst.time = time;
        burst.count = count;
        system.emission.bursts.push_back(burst);
    }
};

}  // namespace pulsereel::test
