#pragma once
// Beat-reactive effects that drive the particle system on their own object:
// simulation speed, turbulence noise strength, minimum on-screen particle size
// and the size-over-lifetime multipliers. Without a particle system (or, for
// the minimum size, a particle renderer) an effect does nothing.

#include <array>
#include <cstdint>

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "module/effects/AudioSpecturmBase.h"

namespace pulsereel {

/// Speeds the simulation up on beats.
class AudioSyncWithParticleSimulation final : public AudioSpecturmBase {
public:
    float max = 0;  ///< beat simulation speed
    float min = 0;  ///< rest simulation speed
    bool _IsAffectedToUserSetting = false;

    void OnBeat() override;
    void OnUpdate() override;
    static void Describe(FieldList<AudioSyncWithParticleSimulation>& f);

private:
    Routine ParticleSimmulation(float _target);

    Handle<ParticleSystem> system_;
};

/// Strengthens the turbulence noise on beats: the single strength, or the three
/// per-axis strengths when the noise works on separate axes.
class AudioSyncWithParticleNoice final : public AudioSpecturmBase {
public:
    float max = 0;        ///< beat noise strength (single strength)
    float min = 0;        ///< rest noise strength (single strength)
    Vector3 _beatNoice;   ///< beat strengths per axis (separate axes); default (0, 0, 0)
    Vector3 _restNoice;   ///< rest strengths per axis (separate axes); default (0, 0, 0)
    bool _IsAffectedToUserSetting = false;

    void OnBeat() override;
    void OnUpdate() override;
    static void Describe(FieldList<AudioSyncWithParticleNoice>& f);

private:
    /// The separate-axes switch is read once, when the ramp starts.
    Routine ParticleNoice(float _target, Vector3 _taget2);

    Handle<ParticleSystem> system_;
};

/// Raises the renderer's minimum particle size (a fraction of the view) on beats.
class AudioSyncWithParticleScale final : public AudioSpecturmBase {
public:
    float max = 0;  ///< beat minimum particle size
    float min = 0;  ///< rest minimum particle size
    bool _IsAffectedToUserSetting = false;

    void OnBeat() override;
    void OnUpdate() override;
    static void Describe(FieldList<AudioSyncWithParticleScale>& f);

private:
    Routine SpwamSize(float _target);

    float current = 0;  ///< current minimum particle size
    Handle<ParticleSystemRenderer> renderer_;
};

/// Which size-over-lifetime multipliers the size effect drives.
enum class Axis : std::int32_t { x = 0, y = 1, z = 2, XYZ = 3 };
inline std::array<EnumEntry<Axis>, 4> EnumEntries(Axis) {
    return {{{"x", Axis::x}, {"y", Axis::y}, {"z", Axis::z}, {"XYZ", Axis::XYZ}}};
}

/// Scales the size-over-lifetime multipliers on beats. It rests at the rate
/// timeStep per second, not TotalTimeT, so it returns very slowly.
class AudioSyncwithParticleSize final : public AudioSpecturmBase {
public:
    Axis axis = Axis::x;  ///< multipliers driven
    float max = 0;        ///< beat multiplier
    float min = 0;        ///< rest multiplier
    bool _IsAffectedToUserSetting = false;

    void OnBeat() override;
    void OnUpdate() override;
    static void Describe(FieldList<AudioSyncwithParticleSize>& f);

private:
    Routine ParticleSimmulation(float _target);
    /// x, then y, then z, each a ramp toward `target` on one clock that is not reset between them.
    Routine AllAxes(float target);

    Handle<ParticleSystem> system_;
};

}  // namespace pulsereel
