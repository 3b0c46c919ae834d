#include "module/editor/AudioHelperMain.h"

#include <exception>
#include <stdexcept>

#include "engine/audio/AudioClipRequest.h"
#include "engine/audio/AudioRuntime.h"
#include "engine/data/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "module/editor/TransactionManager.h"
#include "module/export/ExportController.h"
#include "module/shell/Toasts.h"

namespace pulsereel {

void AudioHelperMain::Awake() { instance = this; }

void AudioHelperMain::Start() {
    ExportController& state = Required(ExportController::instance);
    state.selectionAudioClip = audioClip;
    if (!state.audioPath.empty()) state.audioPath.clear();
    if (Time::TimeScale() == 0) Log::Info(" Time Scale is 0");
}

void AudioHelperMain::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AudioHelperMain::GetSelectedMusicPath(const std::string& musicPath) {
    Required(ShowToast::instance).ToAndroidClipBoard(musicPath);
    StartCoroutine("LoadMusic", LoadMusic(musicPath));
}

Routine AudioHelperMain::LoadMusic(std::string musicPath) {
    AudioSource& player = Required(audioSourceAndroid);
    // Nothing plays while the picked song loads: flows that start the player meanwhile
    // find no song, so the preview holds still and starts with the song, as the export does.
    const AudioClipPtr previous = player.clip;
    const double resumeAt = player.time();
    const bool wasPlaying = player.isPlaying();
    player.Stop();
    player.clip = nullptr;
    AudioClipRequest request = RequestAudioClip("file://" + musicPath, AudioRuntime::Current().system().format());
    while (!request.isDone()) co_await NextFrame();
    ExportController& state = Required(ExportController::instance);
    try {
        if (!request.result()) throw std::runtime_error(request.error());
        audioClip = request.result();
        player.clip = audioClip;
        player.Play();
        // The export screen loads the song again from this path, so it names the song
        // that plays, never one that failed.
        state.audioPath = musicPath;
    } catch (const std::exception& error) {
        ShowToast::instance->ToAndroidClipBoard(error.what());
        ShowToast::instance->ToAndroidClipBoard(std::string("LoadMusic EX") + error.what());
        player.clip = previous;
        if (wasPlaying) {
            player.Play();
            player.SetTime(resumeAt);
        }
    }
    state.selectionAudioClip = audioClip;
    if (state.selectedMultipleImage) Required(TransactionManager::instance).RestartAll();
}

void AudioHelperMain::Describe(FieldList<AudioHelperMain>& f) {
    f.Field("audioClip", &AudioHelperMain::audioClip);
    f.Field("audioClip1", &AudioHelperMain::audioClip1);
    f.Field("audioSourceAndroid", &AudioHelperMain::audioSourceAndroid);
}

}  // namespace pulsereel
