// The user's beat and simulation sliders: they retune the effects marked to
// follow the user on whatever template, theme and transition is shown, and
// their values travel to the export screen through the export state.

#include <cmath>
#include <exception>

#include "engine/ui/Controls.h"
#include "module/editor/AudioHelperMain.h"
#include "module/editor/ImageSetupManager.h"
#include "module/editor/SettingController.h"
#include "module/editor/ThemeDetails.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "module/effects/AutoBeat.h"
#include "module/effects/ParticleData.h"
#include "module/effects/ParticleEffects.h"
#include "module/export/ExportController.h"

namespace pulsereel {

namespace {

/// bias = value for every marked effect of the list. A destroyed entry throws, so
/// the step ends there with what it had written, as a failure part-way does.
template <class List>
void SetMarkedThreshold(const List& effects, float value) {
    for (const auto& effect : effects)
        if (Required(effect)._IsAffectedToUserSetting) effect->bias = value;
}

/// Runs one apply step on the component of `shown`; nothing shown or any failure
/// is swallowed, so the next step still runs.
template <class Details, class Apply>
void ApplyQuietly(const Handle<GameObject>& shown, Apply apply) {
    try {
        apply(Required(Required(shown).GetComponent<Details>()));
    } catch (const std::exception&) {
    }
}

}  // namespace

void SettingController::BeatsController() {
    Required(ExportController::instance).beatValue = std::abs(sliderBeat->value());
    ApplyQuietly<ParticleData>(selectedParticleTemplate, [this](ParticleData& data) { ApplyBeatSettingForParticles(data); });
    ApplyQuietly<ThemeDetails>(selectedPrefabTheme, [this](ThemeDetails& details) { ApplyingBeatSettingForTheme(details); });
    ApplyQuietly<ImageSetupManager>(selectedTranscation,
                                    [this](ImageSetupManager& setup) { ApplyingBeatSettingForMultipleTheme(setup); });
}

void SettingController::ApplyBeatSettingForParticles(ParticleData& particleData) {
    const float beat = std::abs(sliderBeat->value());
    SetMarkedThreshold(particleData._ParticleLists, beat);
    SetMarkedThreshold(particleData._ParticleNoiseList, beat);
    SetMarkedThreshold(particleData._SynchronizeColor, beat);
    SetMarkedThreshold(particleData._SynchronizeImageFill, beat);
    SetMarkedThreshold(particleData._SynchronizeLight, beat);
    SetMarkedThreshold(particleData._SynchronizeScales, beat);
    SetMarkedThreshold(particleData._SynchronizeVibration, beat);
    SetMarkedThreshold(particleData._SynchronizeUiEffectToneMode, beat);
    SetMarkedThreshold(particleData._SynchronizeGrayscaleToneMode, beat);
    SetMarkedThreshold(particleData._SynchroniseFlare, beat);
    SetMarkedThreshold(particleData._SynchronizeRotation, beat);
    SetMarkedThreshold(particleData._SynchronizePosition, beat);
    SetMarkedThreshold(particleData._SynchronizeParticleSize, beat);
    SetMarkedThreshold(particleData._SynchronizeUIGradient, beat);
}

void SettingController::SimulationController() {
    Required(ExportController::instance).simulationValue = sliderSimulation->value();
    if (!selectedParticleTemplate) return;
    Handle<ParticleData> data = selectedParticleTemplate->GetComponent<ParticleData>();
    if (!data) return;
    const float speed = std::abs(sliderSimulation->value());
    for (const auto& simulation : data->_ParticleLists)
        if (Required(simulation)._IsAffectedToUserSetting) simulation->max = speed;
    for (const auto& noise : data->_ParticleNoiseList) {
        if (!Required(noise)._IsAffectedToUserSetting) continue;
        noise->bias = speed;
        noise->_beatNoice = Vector3{speed, speed, speed};
    }
}

void SettingController::ApplyingBeatSettingForTheme(ThemeDetails& themeDetails) {
    const float beat = std::abs(sliderBeat->value());
    themeDetails.ForEachBeatEffectList([beat](const auto& effects) { SetMarkedThreshold(effects, beat); });
}

void SettingController::ApplyingBeatSettingForMultipleTheme(ImageSetupManager& imgSetupManager) {
    const float beat = std::abs(sliderBeat->value());
    imgSetupManager.ForEachBeatEffectList([beat](const auto& effects) { SetMarkedThreshold(effects, beat); });
}

void SettingController::RefreshBeatsSlider() {
    UseLevelReading();
    sliderBeat->SetValue(kBeatStart);
}

void SettingController::OnAutoBeatClick() { StartCoroutine("FindAutoBeat", FindAutoBeat()); }

Routine SettingController::FindAutoBeat() {
    const AudioClipPtr song = SongPlayer().clip;
    const Handle<AudioSpectrum> sampler = FindObjectOfType<AudioSpectrum>();
    if (!song || !sampler) co_return;
    AsyncRequest<AutoBeatSetting> request = StartAutoBeat(song, sampler->specturmMultipler, AudioSpectrum::FramesPerSecond());
    while (!request.isDone()) co_await NextFrame();
    const AutoBeatSetting& setting = request.result();
    if (!request.error().empty()) {
        Log::Info("Auto beat : " + request.error());
        co_return;
    }
    UseAutoBeat(setting);
    sliderBeat->SetValue(setting.beatValue);
    BeatsController();  // the same value as before still retunes under the new reading
}

void SettingController::RefreshSimulationSlider() { sliderSimulation->SetValue(kSimulationStart); }

}  // namespace pulsereel
