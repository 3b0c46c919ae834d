/*
 * Polls the export screen's song each frame and ends the recording when it stops playing. Update
 * does no more than log until isEverythingLoaded is set from outside, then runs StopCapture once
 * and clears isRecordingON. StopCapture passes the stop to CaptureController and, off the host,
 * shows a loading panel for a second.
 */
#include "module/export/OnVideoStopHandler.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "module/export/ApplyExportSetting.h"
#include "module/export/CaptureController.h"
#include "module/export/DialogManager.h"
#include "module/export/ExportController.h"
#include "module/shell/NumberText.h"
#include "module/shell/Toasts.h"

namespace pulsereel {

void OnVideoStopHandler::Awake() { instance = this; }

void OnVideoStopHandler::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void OnVideoStopHandler::Update() {
    Log::Info(std::string("isRecordingON:::::Update::::::::::") + BoolText(isRecordingON));
    if (!isEverythingLoaded) return;
    if (!Required(ApplyExportSetting::instance).audioSource->isPlaying() && isRecordingON) {
        Log::Info("isRecordingON:::::::::::::::");
        StopCapture();
        // The export state outlives this screen, so the texts would otherwise carry over to the
        // next export.
        ExportController::instance->_myTextData.data = {};
        // Cleared even when StopCapture caught a failure, so a failed stop is not tried again
        // every frame.
        isRecordingON = false;
    }
}

void OnVideoStopHandler::StopCapture() {
    try {
        Log::Info("Calling Stop Capture.!");
        Required(CaptureController::instance).StopCapturing();
        StartCoroutine("ShowLoadingBriefly", ShowLoadingBriefly());
    } catch (const std::exception& failure) {
        ShowToast::instance->ToAndroidClipBoard(std::string("ex stop :") + failure.what());
    }
}

Routine OnVideoStopHandler::ShowLoadingBriefly() {
    if (Application::IsHostAttached()) co_return;
    Handle<GameObject> panel = Required(DialogManager::instance).adLoadingPanel;
    panel->SetActive(true);
    co_await WaitForSeconds{1.0f};
    // The panel may be destroyed during the wait, so the handle is tested again.
    if (panel) panel->SetActive(false);
}

void OnVideoStopHandler::Describe(FieldList<OnVideoStopHandler>& f) {
    f.Field("isRecordingON", &OnVideoStopHandler::isRecordingON);
    f.Field("isEverythingLoaded", &OnVideoStopHandler::isEverythingLoaded);
}

}  // namespace pulsereel
