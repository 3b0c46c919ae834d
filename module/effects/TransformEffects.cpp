/*
 * Gives four effects one shared pattern on different parts of the object's transform. OnBeat runs
 * the base step, stops the effect's own ramp by name and starts a fresh one toward max through
 * BeatRamp, which gets a reader and a writer for the driven value. OnUpdate runs the base step
 * and, while m_IsBeat is clear, eases the same value back toward min, so easing pauses during a
 * beat. Scale and height are driven directly; spin and vibration drive a speed or radius that
 * OnUpdate turns into motion every frame.
 */
#include "module/effects/TransformEffects.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace pulsereel {

// ---- AudioSyncWithGivenAxis -------------------------------------------------------

void AudioSyncWithGivenAxis::OnBeat() {
    AudioSpecturmBase::OnBeat();
    // The name must match the one given to StartCoroutine below, or a ramp left from the previous
    // beat would keep writing the scale beside the new one.
    StopCoroutine("MoveToScale");
    StartCoroutine("MoveToScale", MoveToScale(max));
}

void AudioSyncWithGivenAxis::OnUpdate() {
    AudioSpecturmBase::OnUpdate();
    if (m_IsBeat) return;
    // Covers a share of the remaining distance each frame, so the return slows as it nears rest.
    // With TotalTimeT 5 and a 0.02 s frame the share is 0.1, and a scale of 1.01 goes to 1.009.
    // All three axes ease, whatever axiss says.
    transform().localScale = Lerp(transform().localScale, min, TotalTimeT * Time::DeltaTime());
}

Routine AudioSyncWithGivenAxis::MoveToScale(Vector3 _target) {
    return BeatRamp(
        _target, [this] { return transform().localScale; },
        [this](Vector3 v) {
            // The ramp runs on a whole vector, but a single-axis choice uses one component and
            // puts the other two at min at once. With axiss y, min (1, 1, 1) and a ramp value of
            // (1.1, 1.1, 1.1), the scale becomes (1, 1.1, 1).
            switch (axiss) {
                case Axiss::All: transform().localScale = v; break;
                case Axiss::x: transform().localScale = {v.x, min.y, min.z}; break;
                case Axiss::y: transform().localScale = {min.x, v.y, min.z}; break;
                case Axiss::z: transform().localScale = {min.x, min.y, v.z}; break;
            }
        });
}

void AudioSyncWithGivenAxis::Describe(FieldList<AudioSyncWithGivenAxis>& f) {
    f.Inherit<AudioSpecturmBase>();
    f.Field("max", &AudioSyncWithGivenAxis::max);
    f.Field("min", &AudioSyncWithGivenAxis::min);
    f.Field("axiss", &AudioSyncWithGivenAxis::axiss);
    f.Field("_IsAffectedToUserSetting", &AudioSyncWithGivenAxis::_IsAffectedToUserSetting);
}

// ---- AudioSyncWithGivenPos --------------------------------------------------------

void AudioSyncWithGivenPos::OnBeat() {
    AudioSpecturmBase::OnBeat();
    StopCoroutine("MoveToPosition");
    StartCoroutine("MoveToPosition", MoveToPosition(max));
}

void AudioSyncWithGivenPos::OnUpdate() {
    AudioSpecturmBase::OnUpdate();
    if (m_IsBeat) return;
    // Taken by reference so that only y changes; x and z stay free for other code to move.
    Vector3& position = transform().localPosition;
    position.y = Mathf::Lerp(position.y, min, TotalTimeT * Time::DeltaTime());
}

Routine AudioSyncWithGivenPos::MoveToPosition(float _target) {
    return BeatRamp(
        _target, [this] { return transform().localPosition.y; },
        [this](float y) { transform().localPosition.y = y; });
}

void AudioSyncWithGivenPos::Describe(FieldList<AudioSyncWithGivenPos>& f) {
    f.Inherit<AudioSpecturmBase>();
    f.Field("max", &AudioSyncWithGivenPos::max);
    f.Field("min", &AudioSyncWithGivenPos::min);
    f.Field("_IsAffectedToUserSetting", &AudioSyncWithGivenPos::_IsAffectedToUserSetting);
}

// ---- AudioSyncWithRotation --------------------------------------------------------

void AudioSyncWithRotation::OnBeat() {
    AudioSpecturmBase::OnBeat();
    StopCoroutine("RotationSpeed");
    StartCoroutine("RotationSpeed", RotationSpeed(max));
}

void AudioSyncWithRotation::OnUpdate() {
    // The turn comes before the early return, so the object keeps spinning during a beat, at the
    // speed the last step left. At 90 degrees per second a 0.02 s frame turns it 1.8 degrees, or
    // -1.8 when inverted.
    const float direction = isInvertRotate ? -1.0f : 1.0f;
    const float degrees = direction * Time::DeltaTime() * defaultPos;
    transform().localRotation = transform().localRotation * Quaternion::AngleAxis(degrees, {0, 0, 1});
    AudioSpecturmBase::OnUpdate();
    if (m_IsBeat) return;
    defaultPos = Mathf::Lerp(defaultPos, min, TotalTimeT * Time::DeltaTime());
}

Routine AudioSyncWithRotation::RotationSpeed(float _target) {
    // Ramps the speed and not the angle, so a beat speeds up the spin without a jump in
    // orientation.
    return BeatRamp(
        _target, [this] { return defaultPos; }, [this](float speed) { defaultPos = speed; });
}

void AudioSyncWithRotation::Describe(FieldList<AudioSyncWithRotation>& f) {
    f.Inherit<AudioSpecturmBase>();
    f.Field("max", &AudioSyncWithRotation::max);
    f.Field("min", &AudioSyncWithRotation::min);
    f.Field("defaultPos", &AudioSyncWithRotation::defaultPos);
    f.Field("isInvertRotate", &AudioSyncWithRotation::isInvertRotate);
    f.Field("_IsAffectedToUserSetting", &AudioSyncWithRotation::_IsAffectedToUserSetting);
}

// ---- AudioSyncWithRandomLocalPos ----------------------------------------------------

void AudioSyncWithRandomLocalPos::OnStart() {
    // An interface element placed by its anchors has its local position only once laid out.
    if (auto* rect = dynamic_cast<RectTransform*>(&transform())) rect->Layout();
    // Read once and used as the fixed centre, so the random offsets do not add up into a drift.
    currPos = transform().localPosition;
}

void AudioSyncWithRandomLocalPos::OnBeat() {
    AudioSpecturmBase::OnBeat();
    StopCoroutine("ObjectVibration");
    StartCoroutine("ObjectVibration", ObjectVibration(max));
}

void AudioSyncWithRandomLocalPos::OnUpdate() {
    // Each frame picks a new point within scaleQty of the centre, also during a beat. Its z is
    // dropped and the object's own z kept, while x and y set by other code are overwritten. At
    // radius 0 the object sits exactly on currPos.
    const Vector3 p = currPos + Picks().InsideUnitSphere() * scaleQty;
    Vector3& position = transform().localPosition;
    position = {p.x, p.y, position.z};
    AudioSpecturmBase::OnUpdate();
    if (m_IsBeat) return;
    scaleQty = Mathf::Lerp(scaleQty, min, TotalTimeT * Time::DeltaTime());
}

Routine AudioSyncWithRandomLocalPos::ObjectVibration(float _target) {
    return BeatRamp(
        _target, [this] { return scaleQty; }, [this](float radius) { scaleQty = radius; });
}

// The current radius and the centre are not listed: the radius starts at 0 and the centre is
// measured in OnStart.
void AudioSyncWithRandomLocalPos::Describe(FieldList<AudioSyncWithRandomLocalPos>& f) {
    f.Inherit<AudioSpecturmBase>();
    f.Field("max", &AudioSyncWithRandomLocalPos::max);
    f.Field("min", &AudioSyncWithRandomLocalPos::min);
    f.Field("_IsAffectedToUserSetting", &AudioSyncWithRandomLocalPos::_IsAffectedToUserSetting);
}

}  // namespace pulsereel
