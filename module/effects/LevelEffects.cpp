/*
 * Drives one number per effect on a component that OnStart looks up once. In the five beat
 * effects, OnBeat restarts a named ramp toward max, and OnUpdate eases the number toward min
 * whenever m_IsBeat is false. The grayscale path has two stages: AudioSyncWithGivenTone changes
 * only the effect field of a GrayscaleEffectApplier, whose own Update copies that field into the
 * image's material. Base OnBeat and OnUpdate run first in the overrides, before the ramp starts or
 * m_IsBeat is read.
 */
#include "module/effects/LevelEffects.h"

#include "engine/data/Assets.h"
#include "engine/particles/LensFlare.h"
#include "engine/particles/Light.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffects.h"

namespace pulsereel {

// Each ramp reads its start from the component and writes every step to it; with
// the component missing (or gone) the start reads as the target, so the ramp
// ends in its first step and the beat does nothing.

// ---- GrayscaleEffectApplier ---------------------------------------------------------

void GrayscaleEffectApplier::Start() {
    image_ = GetComponent<Image>();
    if (!image_) return;
    // The null test must come first, because the name is read through the same pointer. An image
    // that already has the material by name keeps it, and nothing is loaded.
    if (!image_->sharedMaterial || image_->sharedMaterial->name != "GrayscaleEffect")
        image_->sharedMaterial = Resources::Load<Material>("Materials/GrayscaleEffect");
    // Stays null when the image has no material to draw with; Update tries again each frame.
    mat = image_->drawMaterial() ? &image_->material() : nullptr;
}

void GrayscaleEffectApplier::Update() {
    if (!image_ || !image_->drawMaterial()) return;
    // Fetched anew each frame, so a material swapped on the image after Start still receives the
    // amount.
    mat = &image_->material();
    // The amount is passed on as it stands, with no clamping here, so whoever sets effect has to
    // keep it within 0 to 1.
    mat->SetFloat("_EffectAmount", effect);
}

void GrayscaleEffectApplier::Describe(FieldList<GrayscaleEffectApplier>& f) {
    f.Field("effect", &GrayscaleEffectApplier::effect);
}

// ---- AudioSyncWithLight -------------------------------------------------------------

void AudioSyncWithLight::OnStart() { light_ = GetComponent<Light>(); }

void AudioSyncWithLight::OnBeat() {
    AudioSpecturmBase::OnBeat();
    // Stopping the earlier ramp keeps two of them from writing the intensity at once. The new ramp
    // takes max by value, so a change to max counts from the next beat.
    StopCoroutine("LightIntensity");
    StartCoroutine("LightIntensity", LightIntensity(max));
}

void AudioSyncWithLight::OnUpdate() {
    AudioSpecturmBase::OnUpdate();
    // During a beat the ramp owns the intensity; easing it here as well would pull it back toward
    // min while the ramp raises it.
    if (m_IsBeat || !light_) return;
    light_->intensity = Mathf::Lerp(light_->intensity, min, TotalTimeT * Time::DeltaTime());
}

Routine AudioSyncWithLight::LightIntensity(float _target) {
    return BeatRamp(
        _target, [this, _target] { return light_ ? light_->intensity : _target; },
        [this](float value) {
            // The light is tested at every step because it can be destroyed while the ramp is
            // running.
            if (light_) light_->intensity = value;
        });
}

void AudioSyncWithLight::Describe(FieldList<AudioSyncWithLight>& f) {
    f.Inherit<AudioSpecturmBase>();
    f.Field("max", &AudioSyncWithLight::max);
    f.Field("min", &AudioSyncWithLight::min);
    f.Field("_IsAffectedToUserSetting", &AudioSyncWithLight::_IsAffectedToUserSetting);
}

// ---- AudioSyncWithLensFlareBright ---------------------------------------------------

void AudioSyncWithLensFlareBright::OnStart() { flare_ = GetComponent<LensFlare>(); }

void AudioSyncWithLensFlareBright::OnBeat() {
    AudioSpecturmBase::OnBeat();
    StopCoroutine("FlareBrightness");
    // The ramp starts from the brightness at that moment, not from min, so a beat during the fall
    // back climbs on without a jump.
    StartCoroutine("FlareBrightness", FlareBrightness(max));
}

void AudioSyncWithLensFlareBright::OnUpdate() {
    AudioSpecturmBase::OnUpdate();
    if (m_IsBeat || !flare_) return;
    // With the default min of 0 and a factor of 0.1, a brightness of 10 falls to 9, then 8.1:
    // quickly at first, slower near rest.
    flare_->brightness = Mathf::Lerp(flare_->brightness, min, TotalTimeT * Time::DeltaTime());
}

Routine AudioSyncWithLensFlareBright::FlareBrightness(float _target) {
    return BeatRamp(
        _target, [this, _target] { return flare_ ? flare_->brightness : _target; },
        [this](float value) {
            if (flare_) flare_->brightness = value;
        });
}

void AudioSyncWithLensFlareBright::Describe(FieldList<AudioSyncWithLensFlareBright>& f) {
    f.Inherit<AudioSpecturmBase>();
    f.Field("max", &AudioSyncWithLensFlareBright::max);
    f.Field("min", &AudioSyncWithLensFlareBright::min);
    f.Field("_IsAffectedToUserSetting", &AudioSyncWithLensFlareBright::_IsAffectedToUserSetting);
}

// ---- AudioSyncWithMtone -------------------------------------------------------------

void AudioSyncWithMtone::OnStart() { tone_ = GetComponent<UiTone>(); }

void AudioSyncWithMtone::OnBeat() {
    AudioSpecturmBase::OnBeat();
    StopCoroutine("UIEffectToneLevel");
    StartCoroutine("UIEffectToneLevel", UIEffectToneLevel(max));
}

void AudioSyncWithMtone::OnUpdate() {
    AudioSpecturmBase::OnUpdate();
    if (m_IsBeat || !tone_) return;
    // Goes through factor() and SetFactor() instead of a plain field. With min 0.1 and a blend of
    // 0.1, a factor of 1 becomes 0.91, then 0.829.
    tone_->SetFactor(Mathf::Lerp(tone_->factor(), min, TotalTimeT * Time::DeltaTime()));
}

Routine AudioSyncWithMtone::UIEffectToneLevel(float _target) {
    return BeatRamp(
        _target, [this, _target] { return tone_ ? tone_->factor() : _target; },
        [this](float value) {
            if (tone_) tone_->SetFactor(value);
        });
}

void AudioSyncWithMtone::Describe(FieldList<AudioSyncWithMtone>& f) {
    f.Inherit<AudioSpecturmBase>();
    f.Field("max", &AudioSyncWithMtone::max);
    f.Field("min", &AudioSyncWithMtone::min);
    f.Field("_IsAffectedToUserSetting", &AudioSyncWithMtone::_IsAffectedToUserSetting);
}

// ---- AudioSyncWithGivenTone ---------------------------------------------------------

void AudioSyncWithGivenTone::OnStart() { applier_ = GetComponent<GrayscaleEffectApplier>(); }

void AudioSyncWithGivenTone::OnBeat() {
    AudioSpecturmBase::OnBeat();
    StopCoroutine("UIEffectToneLevel");
    StartCoroutine("UIEffectToneLevel", UIEffectToneLevel(max));
}

void AudioSyncWithGivenTone::OnUpdate() {
    AudioSpecturmBase::OnUpdate();
    if (m_IsBeat || !applier_) return;
    // Changes only the applier's field. The picture follows when the applier's Update next runs,
    // so the order of the two components decides whether that is this frame or the next.
    applier_->effect = Mathf::Lerp(applier_->effect, min, TotalTimeT * Time::DeltaTime());
}

Routine AudioSyncWithGivenTone::UIEffectToneLevel(float _target) {
    return BeatRamp(
        _target, [this, _target] { return applier_ ? applier_->effect : _target; },
        [this](float value) {
            // Like the easing above, the ramp never touches the material itself, which leaves the
            // applier as its single writer here.
            if (applier_) applier_->effect = value;
        });
}

void AudioSyncWithGivenTone::Describe(FieldList<AudioSyncWithGivenTone>& f) {
    f.Inherit<AudioSpecturmBase>();
    f.Field("max", &AudioSyncWithGivenTone::max);
    f.Field("min", &AudioSyncWithGivenTone::min);
    f.Field("_IsAffectedToUserSetting", &AudioSyncWithGivenTone::_IsAffectedToUserSetting);
}

// ---- AudioSyncWithImageFillAmount ---------------------------------------------------

void AudioSyncWithImageFillAmount::OnStart() { image_ = GetComponent<Image>(); }

void AudioSyncWithImageFillAmount::OnBeat() {
    AudioSpecturmBase::OnBeat();
    StopCoroutine("ImageFill");
    StartCoroutine("ImageFill", ImageFill(max));
}

void AudioSyncWithImageFillAmount::OnUpdate() {
    AudioSpecturmBase::OnUpdate();
    if (m_IsBeat || !image_) return;
    // With min 0.1 and a blend of 0.2, a fill of 0.6 goes to 0.5, then 0.42. min is read every
    // frame, so a new value takes effect at once.
    image_->SetFillAmount(Mathf::Lerp(image_->fillAmount(), min, TotalTimeT * Time::DeltaTime()));
}

Routine AudioSyncWithImageFillAmount::ImageFill(float _target) {
    return BeatRamp(
        _target, [this, _target] { return image_ ? image_->fillAmount() : _target; },
        [this](float value) {
            if (image_) image_->SetFillAmount(value);
        });
}

void AudioSyncWithImageFillAmount::Describe(FieldList<AudioSyncWithImageFillAmount>& f) {
    // The base fields come in through Inherit; image_ is left out because OnStart finds it.
    f.Inherit<AudioSpecturmBase>();
    f.Field("max", &AudioSyncWithImageFillAmount::max);
    f.Field("min", &AudioSyncWithImageFillAmount::min);
    f.Field("_IsAffectedToUserSetting", &AudioSyncWithImageFillAmount::_IsAffectedToUserSetting);
}

}  // namespace pulsereel
