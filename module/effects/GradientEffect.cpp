/*
 * Moves a UI gradient between rest and beat values. OnBeat starts a named coroutine for each
 * enabled flag, and those ramps write to the gradient or, for BySpeed rotation, to the speed in
 * current. While m_IsBeat is false, OnUpdate eases the same values back toward rest, so ramp and
 * easing take turns on one value. Spin stands apart from both phases and turns the gradient by
 * whatever speed current holds.
 */
#include "module/effects/GradientEffect.h"

#include "engine/ui/MeshEffects.h"

namespace pulsereel {

void AudioSyncWithGradiant::OnStart() { gradient_ = GetComponent<UiGradient>(); }

void AudioSyncWithGradiant::OnBeat() {
    AudioSpecturmBase::OnBeat();
    if (IsSynchronizeOffset) {
        // The old ramp is stopped by name first, so a beat that lands during a ramp replaces it
        // and two ramps never write the offset together. The name must match the one given to
        // StartCoroutine.
        StopCoroutine("UIGradientOffset");
        StartCoroutine("UIGradientOffset", UIGradientOffset(maxGradiant));
    }
    if (IsSynchronizeVerticleHorizontalOffset) {
        StopCoroutine("UIGradientVerticleAndHorizontalOffset");
        StartCoroutine("UIGradientVerticleAndHorizontalOffset", UIGradientVerticleAndHorizontalOffset(maxVhOffset));
    }
    if (IsSynchronizeRotation) {
        StopCoroutine("UIGradientRotation");
        StartCoroutine("UIGradientRotation", UIGradientRotation(gradiantRotateMax));
    }
}

// Turns in both phases. Only angles above 180 wrap; the Horizontal and Vertical
// directions read a fixed angle, so they do not visibly turn.
void AudioSyncWithGradiant::Spin() {
    const GradientDirection direction = gradient_->direction;
    // For example, a stored 181 is set to -180; with current at 90 and a 0.02 s frame, the line
    // below then adds 1.8 degrees.
    if ((direction == GradientDirection::Angle || direction == GradientDirection::Diagonal) &&
        gradient_->storedRotation() > 180)
        gradient_->SetRotation(rotaionVal);
    gradient_->SetRotation(gradient_->rotation() + Time::DeltaTime() * current);
}

void AudioSyncWithGradiant::OnUpdate() {
    // Runs before the m_IsBeat test below, so the turn goes on during a beat, using the speed left
    // by earlier frames.
    if (gradient_ && IsSynchronizeRotation && rotatinType == RotationType::BySpeed) Spin();
    AudioSpecturmBase::OnUpdate();
    if (m_IsBeat || !gradient_) return;
    // A fraction of the remaining distance, not a fixed step: with factor 0.1 and rest 0, an
    // offset of 1 goes to 0.9, then 0.81.
    const float factor = TotalTimeT * Time::DeltaTime();
    if (IsSynchronizeOffset) gradient_->SetOffset(Mathf::Lerp(gradient_->offset(), minGradiant, factor));
    if (IsSynchronizeVerticleHorizontalOffset) gradient_->SetOffset2(Lerp(gradient_->offset2(), minVgOffset, factor));
    if (IsSynchronizeRotation) {
        // BySpeed eases only the speed here, and Spin turns it into an angle next frame. Inherent
        // eases the angle itself.
        if (rotatinType == RotationType::BySpeed)
            current = Mathf::Lerp(current, gradiantRotateMin, factor);
        else
            gradient_->SetRotation(Mathf::Lerp(gradient_->rotation(), gradiantRotateMin, factor));
    }
}

// Each ramp ends the shared beat phase when it ends; one whose flag is off (or
// whose gradient is gone) starts at its target and so ends in its first step.

Routine AudioSyncWithGradiant::UIGradientOffset(float _target) {
    return BeatRamp(
        _target, [this, _target] { return IsSynchronizeOffset && gradient_ ? gradient_->offset() : _target; },
        [this](float value) {
            if (gradient_) gradient_->SetOffset(value);
        });
}

Routine AudioSyncWithGradiant::UIGradientVerticleAndHorizontalOffset(Vector2 _target) {
    return BeatRamp(
        _target,
        [this, _target] { return IsSynchronizeVerticleHorizontalOffset && gradient_ ? gradient_->offset2() : _target; },
        [this](Vector2 value) {
            if (gradient_) gradient_->SetOffset2(value);
        });
}

Routine AudioSyncWithGradiant::UIGradientRotation(float _target) {
    // The mode is chosen once, when the ramp is created. A later change of rotatinType leaves a
    // running ramp on the value it began with.
    if (rotatinType == RotationType::BySpeed)
        return BeatRamp(
            _target, [this, _target] { return IsSynchronizeRotation ? current : _target; },
            [this](float speed) { current = speed; });
    return BeatRamp(
        _target, [this, _target] { return IsSynchronizeRotation && gradient_ ? gradient_->rotation() : _target; },
        [this](float angle) {
            if (gradient_) gradient_->SetRotation(angle);
        });
}

void AudioSyncWithGradiant::Describe(FieldList<AudioSyncWithGradiant>& f) {
    // Adds the base class's fields. The private current, rotaionVal and gradient_ are not listed,
    // so they begin from their in-class values and OnStart.
    f.Inherit<AudioSpecturmBase>();
    f.Field("IsSynchronizeOffset", &AudioSyncWithGradiant::IsSynchronizeOffset);
    f.Field("IsSynchronizeVerticleHorizontalOffset", &AudioSyncWithGradiant::IsSynchronizeVerticleHorizontalOffset);
    f.Field("IsSynchronizeRotation", &AudioSyncWithGradiant::IsSynchronizeRotation);
    f.Field("IsSynchronizeTwoColor", &AudioSyncWithGradiant::IsSynchronizeTwoColor);
    f.Field("IsSynchronizeFourColor", &AudioSyncWithGradiant::IsSynchronizeFourColor);
    f.Field("maxGradiant", &AudioSyncWithGradiant::maxGradiant);
    f.Field("minGradiant", &AudioSyncWithGradiant::minGradiant);
    f.Field("maxVhOffset", &AudioSyncWithGradiant::maxVhOffset);
    f.Field("minVgOffset", &AudioSyncWithGradiant::minVgOffset);
    f.Field("rotatinType", &AudioSyncWithGradiant::rotatinType);
    f.Field("gradiantRotateMax", &AudioSyncWithGradiant::gradiantRotateMax);
    f.Field("gradiantRotateMin", &AudioSyncWithGradiant::gradiantRotateMin);
    f.Field("_IsAffectedToUserSetting", &AudioSyncWithGradiant::_IsAffectedToUserSetting);
}

}  // namespace pulsereel
