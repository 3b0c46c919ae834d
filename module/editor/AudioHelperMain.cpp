#include "module/editor/AudioHelperMain.h"

#include "engine/data/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "module/export/ExportController.h"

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

void AudioHelperMain::Describe(FieldList<AudioHelperMain>& f) {
    f.Field("audioClip", &AudioHelperMain::audioClip);
    f.Field("audioClip1", &AudioHelperMain::audioClip1);
    f.Field("audioSourceAndroid", &AudioHelperMain::audioSourceAndroid);
}

}  // namespace pulsereel
