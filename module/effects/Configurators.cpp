/*
 * Carries authored settings from each configurator into the effect it creates.
 * EffectConfigurator::Start adds the effect, calls Configure on it, then sets the user-setting
 * flag and, if wanted, registers the effect, so the Configure methods here do nothing but copy.
 * The copy happens once, and later edits to a configurator do not reach its effect. Each Describe
 * lists the configurator's own fields by name and finishes with DescribeShared, which adds the two
 * fields held by the base.
 */
#include "module/effects/Configurators.h"

#include "engine/particles/Light.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace pulsereel {

// The vectors are copied, so the effect owns its lists, though the handles in them refer to the
// same objects. The copy has to be done before the effect's OnStart, which builds its renderer
// list from _ParticleSystem.
void AddInSynchronizeColor::Configure(AudioSyncWithColor& effect) const {
    effect.bias = Beats;
    // Despite the name on the effect's side, this flag switches images, texts and lights to list
    // mode as well. When it is false the four lists below are still copied but play no part in the
    // tinting.
    effect.shouldChangeParticleMatColor = UseWithoutSelf;
    // An empty list is passed on as it is; GetColor then answers white on every beat.
    effect.colors = beatColors;
    // Left at its default of (0, 0, 0, 0), this makes the targets fade to fully transparent
    // between beats, not back to the colour they were authored with.
    effect.defaultColor = restColor;
    effect._ImageList = _ImageList;
    effect._TextList = _TextList;
    effect._ParticleSystem = _ParticleSystem;
    effect._Lights = _Lights;
}

void AddInSynchronizeColor::Describe(FieldList<AddInSynchronizeColor>& f) {
    f.Field("Beats", &AddInSynchronizeColor::Beats);
    f.Field("UseWithoutSelf", &AddInSynchronizeColor::UseWithoutSelf);
    f.Field("beatColors", &AddInSynchronizeColor::beatColors);
    f.Field("restColor", &AddInSynchronizeColor::restColor);
    f.Field("_ImageList", &AddInSynchronizeColor::_ImageList);
    f.Field("_TextList", &AddInSynchronizeColor::_TextList);
    f.Field("_ParticleSystem", &AddInSynchronizeColor::_ParticleSystem);
    f.Field("_Lights", &AddInSynchronizeColor::_Lights);
    // Without this call the user-setting flag and the ParticleData handle would be absent from the
    // field list, as they live in the base template.
    DescribeShared(f);
}

// max is the value for the beat and min the one for rest, whichever is larger. Nothing here orders
// or clamps them, so a rest value above the beat value goes through as authored.
void AddInSynchronizeFlare::Configure(AudioSyncWithLensFlareBright& effect) const {
    effect.bias = Beats;
    effect.max = beatBrightness;
    effect.min = restBrightness;
}

void AddInSynchronizeFlare::Describe(FieldList<AddInSynchronizeFlare>& f) {
    f.Field("Beats", &AddInSynchronizeFlare::Beats);
    f.Field("beatBrightness", &AddInSynchronizeFlare::beatBrightness);
    f.Field("restBrightness", &AddInSynchronizeFlare::restBrightness);
    DescribeShared(f);
}

// The defaults of 1 and 0.1 give the effect a full amount on the beat and a tenth of it at rest.
void AddInSynchronizeGivenGrayscale::Configure(AudioSyncWithGivenTone& effect) const {
    effect.bias = Beats;
    effect.max = BeatAmount;
    effect.min = RestAmount;
}

void AddInSynchronizeGivenGrayscale::Describe(FieldList<AddInSynchronizeGivenGrayscale>& f) {
    f.Field("Beats", &AddInSynchronizeGivenGrayscale::Beats);
    f.Field("BeatAmount", &AddInSynchronizeGivenGrayscale::BeatAmount);
    f.Field("RestAmount", &AddInSynchronizeGivenGrayscale::RestAmount);
    DescribeShared(f);
}

void AddInSynchronizeImageFill::Configure(AudioSyncWithImageFillAmount& effect) const {
    effect.bias = Beats;
    effect.max = BeatAmount;
    effect.min = RestAmount;
}

void AddInSynchronizeImageFill::Describe(FieldList<AddInSynchronizeImageFill>& f) {
    f.Field("Beats", &AddInSynchronizeImageFill::Beats);
    f.Field("BeatAmount", &AddInSynchronizeImageFill::BeatAmount);
    f.Field("RestAmount", &AddInSynchronizeImageFill::RestAmount);
    DescribeShared(f);
}

// Both intensities default to 0, so an unedited configurator hands over equal ends and no
// difference between beat and rest.
void AddInSynchronizeLight::Configure(AudioSyncWithLight& effect) const {
    effect.bias = Beats;
    effect.max = beatIntensity;
    effect.min = restIntensity;
}

void AddInSynchronizeLight::Describe(FieldList<AddInSynchronizeLight>& f) {
    f.Field("Beats", &AddInSynchronizeLight::Beats);
    f.Field("beatIntensity", &AddInSynchronizeLight::beatIntensity);
    f.Field("restIntensity", &AddInSynchronizeLight::restIntensity);
    DescribeShared(f);
}

void AddInSynchronizeParticle::Configure(AudioSyncWithParticleSimulation& effect) const {
    effect.bias = Beats;
    effect.max = beatSimulation;
    effect.min = restSimulation;
}

void AddInSynchronizeParticle::Describe(FieldList<AddInSynchronizeParticle>& f) {
    f.Field("Beats", &AddInSynchronizeParticle::Beats);
    f.Field("beatSimulation", &AddInSynchronizeParticle::beatSimulation);
    f.Field("restSimulation", &AddInSynchronizeParticle::restSimulation);
    DescribeShared(f);
}

// Two sets of strengths travel together: the plain numbers go to max and min, the per-axis vectors
// to the fields with a leading underscore. Both are copied whatever their values, and the choice
// between them is not made here.
void AddInSynchronizeParticleNoice::Configure(AudioSyncWithParticleNoice& effect) const {
    effect.bias = Beats;
    effect.max = beatNoice;
    effect.min = restNoice;
    effect._beatNoice = _beatNoice;
    effect._restNoice = _restNoice;
}

void AddInSynchronizeParticleNoice::Describe(FieldList<AddInSynchronizeParticleNoice>& f) {
    f.Field("Beats", &AddInSynchronizeParticleNoice::Beats);
    f.Field("beatNoice", &AddInSynchronizeParticleNoice::beatNoice);
    f.Field("restNoice", &AddInSynchronizeParticleNoice::restNoice);
    // These names differ from the two above only by the underscore, so they must stay distinct:
    // one pair is a float, the other a Vector3.
    f.Field("_beatNoice", &AddInSynchronizeParticleNoice::_beatNoice);
    f.Field("_restNoice", &AddInSynchronizeParticleNoice::_restNoice);
    DescribeShared(f);
}

// The rest end is called minValue here, not restSize, but it fills the same role as the rest
// fields of the other configurators.
void AddInSynchronizeParticleSize::Configure(AudioSyncwithParticleSize& effect) const {
    effect.bias = Beats;
    effect.axis = _SelectAxis;
    effect.max = beatSize;
    effect.min = minValue;
}

void AddInSynchronizeParticleSize::Describe(FieldList<AddInSynchronizeParticleSize>& f) {
    f.Field("Beats", &AddInSynchronizeParticleSize::Beats);
    f.Field("_SelectAxis", &AddInSynchronizeParticleSize::_SelectAxis);
    f.Field("beatSize", &AddInSynchronizeParticleSize::beatSize);
    f.Field("minValue", &AddInSynchronizeParticleSize::minValue);
    DescribeShared(f);
}

// A single number per state, since only the local y is driven.
void AddInSynchronizePosition::Configure(AudioSyncWithGivenPos& effect) const {
    effect.bias = Beats;
    effect.max = beatPos;
    effect.min = restPos;
}

void AddInSynchronizePosition::Describe(FieldList<AddInSynchronizePosition>& f) {
    f.Field("Beats", &AddInSynchronizePosition::Beats);
    f.Field("beatPos", &AddInSynchronizePosition::beatPos);
    f.Field("restPos", &AddInSynchronizePosition::restPos);
    DescribeShared(f);
}

void AddInSynchronizeRotation::Configure(AudioSyncWithRotation& effect) const {
    effect.bias = Beats;
    effect.max = beatSpeed;
    effect.min = restSpeed;
    // The direction travels as a flag and the speeds keep their sign: beatSpeed 90 with ClockWise
    // set arrives as max 90 plus isInvertRotate, not as -90.
    effect.isInvertRotate = ClockWise;
}

void AddInSynchronizeRotation::Describe(FieldList<AddInSynchronizeRotation>& f) {
    f.Field("Beats", &AddInSynchronizeRotation::Beats);
    f.Field("beatSpeed", &AddInSynchronizeRotation::beatSpeed);
    f.Field("restSpeed", &AddInSynchronizeRotation::restSpeed);
    f.Field("ClockWise", &AddInSynchronizeRotation::ClockWise);
    DescribeShared(f);
}

// The ends are vectors here, one factor per axis. With the defaults a beat takes each axis from 1
// to 1.01, a growth of one percent.
void AddInSynchronizeScale::Configure(AudioSyncWithGivenAxis& effect) const {
    effect.bias = Beats;
    effect.max = beatScale;
    effect.min = restScale;
    effect.axiss = _ScaleOnAxis;
}

void AddInSynchronizeScale::Describe(FieldList<AddInSynchronizeScale>& f) {
    f.Field("Beats", &AddInSynchronizeScale::Beats);
    f.Field("beatScale", &AddInSynchronizeScale::beatScale);
    f.Field("restScale", &AddInSynchronizeScale::restScale);
    f.Field("_ScaleOnAxis", &AddInSynchronizeScale::_ScaleOnAxis);
    DescribeShared(f);
}

// This effect has no single max and min pair; each part has its own pair and its own switch.
// Values are copied even when their switch is off, so the switches alone tell the effect which
// parts to drive.
void AddInSynchronizeUIGradient::Configure(AudioSyncWithGradiant& effect) const {
    effect.bias = Beats;
    effect.IsSynchronizeOffset = IsSynchronizeOffset;
    effect.IsSynchronizeVerticleHorizontalOffset = IsSynchronizeVerticleHorizontalOffset;
    effect.IsSynchronizeRotation = IsSynchronizeRotation;
    effect.IsSynchronizeTwoColor = IsSynchronizeTwoColor;
    effect.IsSynchronizeFourColor = IsSynchronizeFourColor;
    effect.maxGradiant = beatOffset;
    effect.minGradiant = restOffset;
    effect.maxVhOffset = VAndHBeatOffset;
    effect.minVgOffset = VAndHRestOffset;
    // The type decides how the next two numbers are read, as spin speeds or as angles, so changing
    // it alone gives the same authored values another meaning.
    effect.rotatinType = Type;
    effect.gradiantRotateMax = beatRotation;
    effect.gradiantRotateMin = restRotation;
}

void AddInSynchronizeUIGradient::Describe(FieldList<AddInSynchronizeUIGradient>& f) {
    f.Field("Beats", &AddInSynchronizeUIGradient::Beats);
    f.Field("IsSynchronizeOffset", &AddInSynchronizeUIGradient::IsSynchronizeOffset);
    f.Field("IsSynchronizeVerticleHorizontalOffset", &AddInSynchronizeUIGradient::IsSynchronizeVerticleHorizontalOffset);
    f.Field("IsSynchronizeRotation", &AddInSynchronizeUIGradient::IsSynchronizeRotation);
    f.Field("IsSynchronizeTwoColor", &AddInSynchronizeUIGradient::IsSynchronizeTwoColor);
    f.Field("IsSynchronizeFourColor", &AddInSynchronizeUIGradient::IsSynchronizeFourColor);
    f.Field("beatOffset", &AddInSynchronizeUIGradient::beatOffset);
    f.Field("restOffset", &AddInSynchronizeUIGradient::restOffset);
    f.Field("VAndHBeatOffset", &AddInSynchronizeUIGradient::VAndHBeatOffset);
    f.Field("VAndHRestOffset", &AddInSynchronizeUIGradient::VAndHRestOffset);
    f.Field("Type", &AddInSynchronizeUIGradient::Type);
    f.Field("beatRotation", &AddInSynchronizeUIGradient::beatRotation);
    f.Field("restRotation", &AddInSynchronizeUIGradient::restRotation);
    DescribeShared(f);
}

void AddInSynchronizeUiEffectToneMode::Configure(AudioSyncWithMtone& effect) const {
    effect.bias = Beats;
    effect.max = BeatAmount;
    effect.min = RestAmount;
}

void AddInSynchronizeUiEffectToneMode::Describe(FieldList<AddInSynchronizeUiEffectToneMode>& f) {
    f.Field("Beats", &AddInSynchronizeUiEffectToneMode::Beats);
    f.Field("BeatAmount", &AddInSynchronizeUiEffectToneMode::BeatAmount);
    f.Field("RestAmount", &AddInSynchronizeUiEffectToneMode::RestAmount);
    DescribeShared(f);
}

// Beat is deliberately not copied: the vibration effect keeps its own threshold.
void AddInSynchronizeVibration::Configure(AudioSyncWithRandomLocalPos& effect) const {
    // By default the radius goes from 0 at rest to 10 on the beat, so an unedited configurator
    // leaves the object still between beats.
    effect.max = beatVibration;
    effect.min = restVibration;
}

void AddInSynchronizeVibration::Describe(FieldList<AddInSynchronizeVibration>& f) {
    // The field stays listed although Configure does not pass it on. Its name is the singular
    // Beat, unlike the Beats of the other configurators.
    f.Field("Beat", &AddInSynchronizeVibration::Beat);
    f.Field("beatVibration", &AddInSynchronizeVibration::beatVibration);
    f.Field("restVibration", &AddInSynchronizeVibration::restVibration);
    DescribeShared(f);
}

}  // namespace pulsereel
