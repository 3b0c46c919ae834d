// The playback monitor and the way out to the export screen: the preview's
// game clock follows the song (it freezes when the song stops and the replay
// controls appear), the composition starts over whenever the song does (so the
// preview at a song time is the video's picture at that time), and the quality
// panel leads to the export screen.

#include <exception>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "module/ads/ADManager.h"
#include "module/catalogue/LoadTemplate.h"
#include "module/editor/AudioHelperMain.h"
#include "module/editor/SettingController.h"
#include "module/editor/ThemeManager.h"
#include "module/editor/TransactionManager.h"
#include "module/export/ExportController.h"
#include "module/shell/ScreenList.h"

namespace pulsereel {

namespace {

void PlayOn(const Handle<GameObject>& panel, std::string_view state) {
    if (Handle<Animator> animator = Required(panel).GetComponent<Animator>()) animator->Play(state);
}

/// The marker image of a quality option: the first child's image.
void Mark(const Handle<GameObject>& option, const std::shared_ptr<Sprite>& marker) {
    if (Handle<Image> image = Required(option).transform().GetChild(0).gameObject().GetComponent<Image>())
        image->sprite = marker;
}

}  // namespace

void SettingController::MonitorPlayback() {
    const bool playing = AudioHelperMain::instance != nullptr && AudioHelperMain::instance->audioSourceAndroid &&
                         AudioHelperMain::instance->audioSourceAndroid->isPlaying();
    SetReplayControlsShown(!playing);
    Time::SetTimeScale(playing ? 1.0f : 0.0f);
    isPlaying = !playing;
}

void SettingController::FollowSongStart() {
    if (AudioHelperMain::instance == nullptr || !AudioHelperMain::instance->audioSourceAndroid) return;
    AudioSource& song = *AudioHelperMain::instance->audioSourceAndroid;
    const bool playing = song.isPlaying();
    const double time = song.time();
    // Played again from its start (a stop leaves it there), however late in the last
    // frame: its first frame of sound is then heard only by the copies it replaces.
    const bool wasPlaying = songPlayingSeen_;
    const bool startedOver = playing && (song.clip.get() != songClipSeen_ || time < songTimeSeen_ ||
                                         (!songPlayingSeen_ && songTimeSeen_ == 0.0));
    songClipSeen_ = song.clip.get();
    songTimeSeen_ = time;
    songPlayingSeen_ = playing;
    if (!startedOver || restartPosted_) return;
    // Silent until the next frame's starts, so that frame mixes none of it: the fresh
    // copies then take their first step, and hear the song's first sound, on the
    // same frames as the export screen's copies do.
    // A start after this frame's updates (a tap) has been mixed once already, and a
    // song that was playing (a photo arriving) left its old sound mixed a frame
    // ahead: one more silent frame, so the spectrum hears neither.
    volumeHeld_ = song.volume;
    song.volume = 0;
    restartPosted_ = true;
    silentFramesLeft_ = time > 0.0 || wasPlaying ? 2 : 1;
    PostPreviewRestart();
}

void SettingController::PostPreviewRestart() {
    Engine::Current().mainThread().Post([self = Handle<SettingController>(this)] {
        if (self) self->RestartPreviewWithSong();
    });
}

void SettingController::RestartPreviewWithSong() {
    if (--silentFramesLeft_ > 0) {
        PostPreviewRestart();
        return;
    }
    restartPosted_ = false;
    AudioSource& song = SongPlayer();
    song.volume = volumeHeld_;
    if (!song.isPlaying()) return;
    try {
        if (ThemeManager::instance != nullptr) ThemeManager::instance->RestartShownTheme();
        if (TransactionManager::instance != nullptr) TransactionManager::instance->RestartShownTransition();
        if (LoadTemplate::instance != nullptr) LoadTemplate::instance->RestartShownTemplate();
    } catch (const std::exception& error) {
        Log::Info(std::string("Preview restart failed: ") + error.what());
    }
    song.SetTime(0);
    song.Play();
    songTimeSeen_ = 0;
}

void SettingController::SetReplayControlsShown(bool shown) {
    for (const Handle<Button>& control : {replayBtn, replayButton, replayPreviewButton})
        if (control) control->gameObject().SetActive(shown);
    if (replyButton) replyButton->SetActive(shown);
}

void SettingController::CloseWaterMarkPanelOnBack() {
    isInteruppt = false;
    PlayOn(waterMarkPanel, "WaterMarkPanelOut");
    Time::SetTimeScale(1);
    PlaySong();
}

void SettingController::OnReplayClick() {
    Time::SetTimeScale(1);
    PlaySong();
    if (Required(ExportController::instance).selectedMultipleImage) Required(TransactionManager::instance).RestartAll();
}

void SettingController::Export() {
    isInteruppt = true;
    SongPlayer().Pause();
    PlayOn(videoQuality, "IN");
}

void SettingController::OnClickDirectExportVideo() { Export(); }

void SettingController::OnSelectQuality(int num) {
    if (num != 720 && num != 480 && num != 360) return;
    Mark(res360, num == 360 ? sp1 : sp2);
    Mark(res540, num == 480 ? sp1 : sp2);
    Mark(res720, num == 720 ? sp1 : sp2);
    Required(ExportController::instance).exportResolution = num;
    FinalExport();
}

void SettingController::OnQualityPanelOut() {
    isInteruppt = false;
    PlayOn(videoQuality, "OUT");
    Time::SetTimeScale(1);
    PlaySong();
}

void SettingController::OnCancelClick() { PlayOn(videoQuality, "OUT"); }

void SettingController::FinalExport() {
    if (Application::IsHostAttached() && ADManager::Instance != nullptr) ADManager::Instance->DestoryBannerAds();
    isInteruppt = false;
    Engine::Current().scenes().LoadScene(kExportScene);
}

}  // namespace pulsereel
