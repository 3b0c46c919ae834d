// The offer panels of locked templates, themes and transitions and the
// watermark panel: watching closes the offer and waits on the loading overlay
// for a rewarded video, which the ad façade turns into the unlock; cancelling
// puts the editor back as it was. A video that cannot be loaded shows the
// not-loaded notice instead.

#include <exception>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Animator.h"
#include "module/ads/ADManager.h"
#include "module/catalogue/CategoryManagement.h"
#include "module/catalogue/LoadTemplate.h"
#include "module/editor/AudioHelperMain.h"
#include "module/editor/SettingController.h"
#include "module/editor/ThemeManager.h"
#include "module/editor/TransactionManager.h"
#include "module/export/ExportController.h"
#include "module/shell/Toasts.h"

namespace pulsereel {

namespace {

// A missing panel throws, which the unlock handlers catch, while a panel without an Animator is
// left as it is.
void PlayOffer(const Handle<GameObject>& panel, std::string_view state) {
    if (Handle<Animator> animator = Required(panel).GetComponent<Animator>()) animator->Play(state);
}

// Scale 1 shows the holder and scale 0 makes it vanish while its object stays active.
void ScaleTo(const Handle<GameObject>& holder, float scale) {
    Required(holder).transform().localScale = Vector3{scale, scale, scale};
}

// Throws both when there is no façade and when its handler has not been made yet, so callers get a
// usable handler or an exception, never null.
GoogleADHandlers& AdHandler() {
    ADManager& facade = Required(ADManager::Instance);
    if (facade.googleHanlder == nullptr) throw NullReferenceError("The ad handler is made on the ad manager's first frame");
    return *facade.googleHanlder;
}

// Without a toast object the error is dropped, so reporting a failure cannot itself fail on a
// missing instance.
void WriteVideoAdsError(const std::exception& error) {
    if (ShowToast::instance != nullptr) ShowToast::instance->ToAndroidClipBoard(std::string("VideoAds Error : ") + error.what());
}

}  // namespace

// ---- the rewarded video behind every offer -----------------------------------

void SettingController::RequestRewardedVideo(RewardOperation reward) {
    // Fetched before anything is attached: if the handler is missing, the throw leaves no callback
    // behind.
    GoogleADHandlers& handler = AdHandler();
    ADManager& facade = Required(ADManager::Instance);
    handler.onRewardAdLoaded.Add(this, &SettingController::OnRewardAdLoaded);
    // The watermark reward has its own event and every other reward shares the unlocking one.
    // DetachRewardedVideo makes the same split, so the two must change together.
    if (reward == &ADManager::RemoveWaterMark)
        handler.DoRewardToUserWaterMark.Add(&facade, reward);
    else
        handler.DoRewardByUnlockingEffect.Add(&facade, reward);
    handler.onRewardAdFailedToLoad.Add(this, &SettingController::OnRewardAdFailedToLoad);
    // Loading starts last, so a result that arrives during the call already finds its callbacks
    // attached.
    facade.LoadRewardAd();
}

// Undoes RequestRewardedVideo. The two load callbacks are removed on every call, but a reward only
// when it is listed, so an empty list leaves a pending reward attached.
void SettingController::DetachRewardedVideo(std::initializer_list<RewardOperation> rewards) {
    // Without the façade nothing was attached.
    if (ADManager::Instance == nullptr || ADManager::Instance->googleHanlder == nullptr) return;
    GoogleADHandlers& handler = *ADManager::Instance->googleHanlder;
    handler.onRewardAdFailedToLoad.Remove(this, &SettingController::OnRewardAdFailedToLoad);
    handler.onRewardAdLoaded.Remove(this, &SettingController::OnRewardAdLoaded);
    for (const RewardOperation reward : rewards) {
        if (reward == &ADManager::RemoveWaterMark)
            handler.DoRewardToUserWaterMark.Remove(ADManager::Instance, reward);
        else
            handler.DoRewardByUnlockingEffect.Remove(ADManager::Instance, reward);
    }
}

// The video is ready: the overlay makes way for it and the load callbacks are detached. The empty
// list is deliberate, since the reward must stay attached to be granted once the video has been
// watched.
void SettingController::OnRewardAdLoaded() {
    Log::Info("OnRewardAdLoaded 1111111");
    Required(adLoadingPanel).SetActive(false);
    Required(ADManager::Instance).ShowRewardAds();
    DetachRewardedVideo({});
}

// The callback is not told which offer asked for the video, so both rewards are detached.
// Otherwise one left over could be granted by a later video from another offer. With no façade the
// logged state falls back to Failed.
void SettingController::OnRewardAdFailedToLoad() {
    const ADState state = ADManager::Instance != nullptr ? ADManager::Instance->rewardADState() : ADState::Failed;
    Log::Info("OnRewardAdFailedToLoad " + std::string(ADStateName(state)));
    Required(adLoadingPanel).SetActive(false);
    Required(adNotLoadedPanel).SetActive(true);
    DetachRewardedVideo({&ADManager::RemoveWaterMark, &ADManager::RewardToUserByUnlockAnEffect});
}

void SettingController::CancelAd() {
    Required(adLoadingPanel).SetActive(false);
    // The overlay serves the watermark as well as the unlock offers, so both rewards are dropped
    // here too.
    DetachRewardedVideo({&ADManager::RemoveWaterMark, &ADManager::RewardToUserByUnlockAnEffect});
}

void SettingController::CloseADNotLoadPopup() { Required(adNotLoadedPanel).SetActive(false); }

// ---- templates ----------------------------------------------------------------

void SettingController::OnUnlockClicked() {
    // A failure in here is shown as a toast instead of leaving the handler, so the offer below is
    // closed either way.
    try {
        PlayOffer(UnlockParticlePanel, "OUT");
        Log::Info("Partical Id : " + std::to_string(Required(ExportController::instance).particleToUnlock) + ":0");
        Required(adLoadingPanel).SetActive(true);
        RequestRewardedVideo(&ADManager::RewardToUserByUnlockAnEffect);
    } catch (const std::exception& error) {
        WriteVideoAdsError(error);
    }
    CloseTemplateOffer();
}

// Puts a template back on show if none is selected, switches the song's object on again, closes
// the offer, and then detaches the unlock reward so that it cannot be granted after the cancel.
void SettingController::OnUnlockCancelClicked() {
    Log::Info(" Unlock Button Clicked.!");
    EnsureTemplateShown();
    Required(AudioHelperMain::instance).audioSourceAndroid->gameObject().SetActive(true);
    PlayOffer(UnlockParticlePanel, "OUT");
    CloseTemplateOffer();
    DetachRewardedVideo({&ADManager::RewardToUserByUnlockAnEffect});
}

// Restores the editor in the same order as a cancel, whatever the flag says.
void SettingController::FailedToLoadVideoAds(const std::string& /*flag*/) {
    EnsureTemplateShown();
    Required(AudioHelperMain::instance).audioSourceAndroid->gameObject().SetActive(true);
    PlayOffer(UnlockParticlePanel, "OUT");
    CloseTemplateOffer();
}

// Falls back to the first template of the first category when none is selected. `at(0)` throws on
// an empty list, and the record and button are both taken at index 0, so the two lists must run in
// the same order.
void SettingController::EnsureTemplateShown() {
    if (selectedParticleTemplate) return;
    const CategoryList& first = Required(CategoryManagement::instance).catList.at(0);
    ParticleList& list = Required(first._myParticleList);
    const ParticlePrefab& record = list._particlePrefab.at(0);
    Required(LoadTemplate::instance).LoadParticleTemplate(record.Prefab, list._ParticleButtonList.at(0), 18, record);
}

// Swaps the offer's preview for the editor's own particle system and destroys the previewed object
// if there is one.
void SettingController::CloseTemplateOffer() {
    Required(previewSystem).SetActive(false);
    Required(particleSystem).SetActive(true);
    if (selectedParticleData) Destroy(selectedParticleData);
}

// ---- themes and transitions -----------------------------------------------------

void SettingController::OnUnlockThemeClicked() {
    try {
        Required(adLoadingPanel).SetActive(true);
        // Copied up front, so both log lines name the same offer even if the export state changes
        // during the request.
        const int offer = Required(ExportController::instance).themeToUnlock;
        Log::Info("ExportController.instance.themeToUnlock is + " + std::to_string(offer));
        PlayOffer(unlockThemePanel, "OUT");
        // The theme list returns to full size and the tried-out object goes before the video is
        // requested, so neither waits on the ad's outcome.
        ScaleTo(Required(ThemeManager::instance).themes, 1);
        if (transcationInProcessPrefab) Destroy(transcationInProcessPrefab);
        RequestRewardedVideo(&ADManager::RewardToUserByUnlockAnEffect);
        Log::Info("Partical Id : " + std::to_string(offer) + ":1");
    } catch (const std::exception& error) {
        Log::Info(std::string("Found an error on OnUnlockThemeClicked ") + error.what());
        WriteVideoAdsError(error);
    }
}

// Cancelling restores the list as watching does, but also starts the song again and detaches the
// unlock reward.
void SettingController::OnUnlockThemeCancelClicked() {
    PlayOffer(unlockThemePanel, "OUT");
    ScaleTo(Required(ThemeManager::instance).themes, 1);
    if (transcationInProcessPrefab) Destroy(transcationInProcessPrefab);
    PlaySong();
    DetachRewardedVideo({&ADManager::RewardToUserByUnlockAnEffect});
}

void SettingController::OnUnlockTransactionClicked() {
    try {
        Required(adLoadingPanel).SetActive(true);
        PlayOffer(unlockTranscationPanel, "OUT");
        TransactionManager& list = Required(TransactionManager::instance);
        // The real theme view and the offer's preview trade places: 1 brings the first back, 0
        // hides the second.
        ScaleTo(list.theme, 1);
        ScaleTo(list.previewTheme, 0);
        if (transcationInProcessPrefab) Destroy(transcationInProcessPrefab);
        RequestRewardedVideo(&ADManager::RewardToUserByUnlockAnEffect);
        // `themeToUnlock` carries transitions as well. The id ranges tell them apart: 12 is a
        // transition, 60 a theme.
        Log::Info("Partical Id : " + std::to_string(Required(ExportController::instance).themeToUnlock) + ":1");
    } catch (const std::exception& error) {
        WriteVideoAdsError(error);
    }
}

// Beyond the swap back, the song is played again and the transition is restarted in both the
// preview and the prefab, after the tried-out object has been destroyed.
void SettingController::OnUnlockTransactionCancelClicked() {
    PlayOffer(unlockTranscationPanel, "OUT");
    TransactionManager& list = Required(TransactionManager::instance);
    ScaleTo(list.theme, 1);
    ScaleTo(list.previewTheme, 0);
    if (transcationInProcessPrefab) Destroy(transcationInProcessPrefab);
    Log::Info("path::::::111111:");
    PlaySong();
    list.RestartTransactionInPreview();
    list.RestartTransactionInPrafab();
    DetachRewardedVideo({&ADManager::RewardToUserByUnlockAnEffect});
}

// ---- the watermark ---------------------------------------------------------------

void SettingController::OnRemoveWaterMarkClick() {
    // Set while the watermark panel is open; watching and cancelling both clear it again.
    isInteruppt = true;
    PlayOffer(waterMarkPanel, "WatermarkpanelIn");
}

void SettingController::OnWatchVideoClick() {
    isInteruppt = false;
    PlayOffer(waterMarkPanel, "WaterMarkPanelOut");
    // Without a host there is no ad to watch: the reward is given at once.
    if (!Application::IsHostAttached()) {
        // Returning here keeps the overlay down and attaches no callbacks, as no ad event would
        // come to clear them.
        Required(ADManager::Instance).RemoveWaterMark();
        return;
    }
    Required(adLoadingPanel).SetActive(true);
    RequestRewardedVideo(&ADManager::RemoveWaterMark);
}

void SettingController::OnCancelWatermarkClick() {
    isInteruppt = false;
    PlayOffer(waterMarkPanel, "WaterMarkPanelOut");
    // Only the watermark reward is named, so an unlock reward still waiting on its video is left
    // attached.
    DetachRewardedVideo({&ADManager::RemoveWaterMark});
}

}  // namespace pulsereel
