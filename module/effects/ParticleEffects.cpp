/*
 * Makes particle systems react to beats through simulation speed, noise strength, minimum rendered
 * size and size over lifetime. There is no OnStart lookup: OnBeat and OnUpdate fetch their
 * component through Target and return before calling the base when there is none. OnBeat starts a
 * ramp toward the beat value, and OnUpdate eases toward rest while m_IsBeat is false. Most values
 * live in the particle system itself, but AudioSyncWithParticleScale keeps its own in current and
 * copies it to the renderer each frame.
 */
#include "module/effects/ParticleEffects.h"

namespace pulsereel {
namespace {

// The component on the effect's own object, looked up again whenever the one
// last found is gone (never added yet, or destroyed).
template <class T>
T* Target(const Component& effect, Handle<T>& found) {
    // The handle is passed by reference, so a lookup refreshes the caller's member too. The ramps
    // depend on this, since they read that member and never search themselves.
    if (T* target = found.Get()) return target;
    found = effect.GetComponent<T>();
    return found.Get();
}

Vector3 AxisStrengths(const NoiseModule& noise) {
    return {noise.strengthX.constant(), noise.strengthY.constant(), noise.strengthZ.constant()};
}

// Writes the three strengths as plain numbers, the counterpart of AxisStrengths, which reads them
// back through constant().
void SetAxisStrengths(NoiseModule& noise, Vector3 strengths) {
    noise.strengthX = strengths.x;
    noise.strengthY = strengths.y;
    noise.strengthZ = strengths.z;
}

// The order must match the numeric values of Axis, because SizeCurve uses the axis as an index,
// and the order of starts in AllAxes.
constexpr std::array<MinMaxCurve SizeOverLifetimeModule::*, 3> kSizeCurves{
    &SizeOverLifetimeModule::x, &SizeOverLifetimeModule::y, &SizeOverLifetimeModule::z};

/// The size curve of a single axis; null for XYZ and for values outside the enumeration.
MinMaxCurve* SizeCurve(SizeOverLifetimeModule& size, Axis axis) {
    // The unsigned cast lets one comparison cover both ends: a value of -1 becomes a huge index
    // and fails the size test.
    const auto index = static_cast<std::size_t>(axis);
    return index < kSizeCurves.size() ? &(size.*kSizeCurves[index]) : nullptr;
}

}  // namespace

// ---- AudioSyncWithParticleSimulation ----------------------------------------------

void AudioSyncWithParticleSimulation::OnBeat() {
    // Must come before the ramp is created, because reading its start goes through system_ without
    // a test.
    if (!Target(*this, system_)) return;
    AudioSpecturmBase::OnBeat();
    StopCoroutine("ParticleSimmulation");
    StartCoroutine("ParticleSimmulation", ParticleSimmulation(max));
}

void AudioSyncWithParticleSimulation::OnUpdate() {
    ParticleSystem* system = Target(*this, system_);
    if (!system) return;
    AudioSpecturmBase::OnUpdate();
    if (m_IsBeat) return;
    // A reference, so the assignment below writes straight into the system. With min 1 and a blend
    // of 0.1, a speed of 3 becomes 2.8, then 2.62.
    float& speed = system->main.simulationSpeed;
    speed = Mathf::Lerp(speed, min, TotalTimeT * Time::DeltaTime());
}

Routine AudioSyncWithParticleSimulation::ParticleSimmulation(float _target) {
    return BeatRamp(
        _target, [this] { return system_->main.simulationSpeed; },
        [this](float speed) {
            // Tested at each step, since the system may be destroyed after the ramp has begun; the
            // ramp then runs on without writing.
            if (ParticleSystem* system = system_.Get()) system->main.simulationSpeed = speed;
        });
}

void AudioSyncWithParticleSimulation::Describe(FieldList<AudioSyncWithParticleSimulation>& f) {
    f.Inherit<AudioSpecturmBase>();
    f.Field("max", &AudioSyncWithParticleSimulation::max);
    f.Field("min", &AudioSyncWithParticleSimulation::min);
    f.Field("_IsAffectedToUserSetting", &AudioSyncWithParticleSimulation::_IsAffectedToUserSetting);
}

// ---- AudioSyncWithParticleNoice ---------------------------------------------------

void AudioSyncWithParticleNoice::OnBeat() {
    if (!Target(*this, system_)) return;
    AudioSpecturmBase::OnBeat();
    StopCoroutine("ParticleNoice");
    // Both targets are handed over; ParticleNoice uses the vector when the module has separate
    // axes and the single number otherwise.
    StartCoroutine("ParticleNoice", ParticleNoice(max, _beatNoice));
}

void AudioSyncWithParticleNoice::OnUpdate() {
    ParticleSystem* system = Target(*this, system_);
    if (!system) return;
    AudioSpecturmBase::OnUpdate();
    if (m_IsBeat) return;
    NoiseModule& noise = system->noise;
    const float rate = TotalTimeT * Time::DeltaTime();
    // Checked every frame, so easing follows a switch of separateAxes at once: _restNoice is the
    // goal for separate axes, min for the single strength.
    if (noise.separateAxes)
        SetAxisStrengths(noise, Lerp(AxisStrengths(noise), _restNoice, rate));
    else
        noise.strength = Mathf::Lerp(noise.strength.constant(), min, rate);
}

Routine AudioSyncWithParticleNoice::ParticleNoice(float _target, Vector3 _taget2) {
    // Decided once per ramp. If separateAxes changes midway, this ramp goes on writing the kind of
    // strength it started with.
    if (system_->noise.separateAxes)
        return BeatRamp(
            _taget2, [this] { return AxisStrengths(system_->noise); },
            [this](Vector3 strengths) {
                if (ParticleSystem* system = system_.Get()) SetAxisStrengths(system->noise, strengths);
            });
    return BeatRamp(
        _target, [this] { return system_->noise.strength.constant(); },
        [this](float strength) {
            if (ParticleSystem* system = system_.Get()) system->noise.strength = strength;
        });
}

void AudioSyncWithParticleNoice::Describe(FieldList<AudioSyncWithParticleNoice>& f) {
    f.Inherit<AudioSpecturmBase>();
    f.Field("max", &AudioSyncWithParticleNoice::max);
    f.Field("min", &AudioSyncWithParticleNoice::min);
    f.Field("_beatNoice", &AudioSyncWithParticleNoice::_beatNoice);
    f.Field("_restNoice", &AudioSyncWithParticleNoice::_restNoice);
    f.Field("_IsAffectedToUserSetting", &AudioSyncWithParticleNoice::_IsAffectedToUserSetting);
}

// ---- AudioSyncWithParticleScale ---------------------------------------------------

void AudioSyncWithParticleScale::OnBeat() {
    if (!Target(*this, renderer_)) return;
    AudioSpecturmBase::OnBeat();
    StopCoroutine("SpwamSize");
    StartCoroutine("SpwamSize", SpwamSize(max));
}

void AudioSyncWithParticleScale::OnUpdate() {
    ParticleSystemRenderer* renderer = Target(*this, renderer_);
    if (!renderer) return;
    // The renderer gets the value the last frame ended with; a ramp started now shows next frame.
    renderer->minParticleSize = current;
    AudioSpecturmBase::OnUpdate();
    if (m_IsBeat) return;
    current = Mathf::Lerp(current, min, TotalTimeT * Time::DeltaTime());
}

Routine AudioSyncWithParticleScale::SpwamSize(float _target) {
    // Reads and writes only current, so no step needs the renderer; OnUpdate delivers the value.
    return BeatRamp(
        _target, [this] { return current; }, [this](float size) { current = size; });
}

void AudioSyncWithParticleScale::Describe(FieldList<AudioSyncWithParticleScale>& f) {
    f.Inherit<AudioSpecturmBase>();
    f.Field("max", &AudioSyncWithParticleScale::max);
    f.Field("min", &AudioSyncWithParticleScale::min);
    f.Field("_IsAffectedToUserSetting", &AudioSyncWithParticleScale::_IsAffectedToUserSetting);
}

// ---- AudioSyncwithParticleSize ----------------------------------------------------

void AudioSyncwithParticleSize::OnBeat() {
    if (!Target(*this, system_)) return;
    AudioSpecturmBase::OnBeat();
    StopCoroutine("ParticleSimmulation");
    StartCoroutine("ParticleSimmulation", ParticleSimmulation(max));
}

void AudioSyncwithParticleSize::OnUpdate() {
    ParticleSystem* system = Target(*this, system_);
    if (!system) return;
    AudioSpecturmBase::OnUpdate();
    if (m_IsBeat) return;
    SizeOverLifetimeModule& size = system->sizeOverLifetime;
    // The rate comes from timeStep, not from TotalTimeT as in the other effects here, so tuning
    // TotalTimeT does not change this easing.
    const float rate = timeStep * Time::DeltaTime();
    if (axis == Axis::XYZ) {
        // All three multipliers are read before any is written, so each axis eases from its own
        // value of the last frame.
        const float x = Mathf::Lerp(size.xMultiplier(), min, rate);
        const float y = Mathf::Lerp(size.yMultiplier(), min, rate);
        const float z = Mathf::Lerp(size.zMultiplier(), min, rate);
        size.SetXMultiplier(x);
        size.SetYMultiplier(y);
        size.SetZMultiplier(z);
    } else if (MinMaxCurve* curve = SizeCurve(size, axis)) {
        curve->SetMultiplier(Mathf::Lerp(curve->multiplier(), min, rate));
    }
}

Routine AudioSyncwithParticleSize::ParticleSimmulation(float _target) {
    if (axis == Axis::XYZ) return AllAxes(_target);
    // An axis value outside the enumeration drives nothing: its ramp ends at once.
    const Axis driven = axis;
    return BeatRamp(
        _target,
        [this, driven, _target] {
            const MinMaxCurve* curve = SizeCurve(system_->sizeOverLifetime, driven);
            return curve ? curve->multiplier() : _target;
        },
        [this, driven](float multiplier) {
            if (ParticleSystem* system = system_.Get())
                if (MinMaxCurve* curve = SizeCurve(system->sizeOverLifetime, driven)) curve->SetMultiplier(multiplier);
        });
}

// A coroutine of its own because BeatRamp drives one value toward one target, while here x, y and
// z are ramped one after another. The starts are taken together at the beginning, which needs a
// live system, as OnBeat has ensured.
Routine AudioSyncwithParticleSize::AllAxes(float target) {
    const SizeOverLifetimeModule& size = system_->sizeOverLifetime;
    const std::array<float, 3> starts{size.xMultiplier(), size.yMultiplier(), size.zMultiplier()};
    float t = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        float value = starts[i];
        // With start 1, target 2, timeToBeat 0.5 and 0.25 s frames, x is written as 1, 1.5 and 2.
        // An axis already at the target is passed over without waiting a frame. The loop tests its
        // local value, not the system's, so it still ends if the system is destroyed.
        while (!beat::Reached(value, target)) {
            const float progress = t / timeToBeat;
            value = Mathf::Lerp(starts[i], target, progress);
            // t is not reset between axes, so a later axis begins with the progress the earlier
            // ones have built up.
            t += Time::DeltaTime();
            if (ParticleSystem* system = system_.Get()) (system->sizeOverLifetime.*kSizeCurves[i]).SetMultiplier(value);
            co_await NextFrame();
        }
    }
    // Reached only when all axes are done, and it hands control back to the easing in OnUpdate. A
    // ramp stopped by a new beat never gets here, so it cannot end that beat's phase.
    m_IsBeat = false;
}

void AudioSyncwithParticleSize::Describe(FieldList<AudioSyncwithParticleSize>& f) {
    f.Inherit<AudioSpecturmBase>();
    // axis is stored along with max and min because it selects both the ramp and the easing
    // branch.
    f.Field("axis", &AudioSyncwithParticleSize::axis);
    f.Field("max", &AudioSyncwithParticleSize::max);
    f.Field("min", &AudioSyncwithParticleSize::min);
    f.Field("_IsAffectedToUserSetting", &AudioSyncwithParticleSize::_IsAffectedToUserSetting);
}

}  // namespace pulsereel
