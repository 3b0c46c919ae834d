#include "app/make/ScriptedSession.h"

#include <chrono>
#include <thread>

#include "app/host/DesktopHost.h"
#include "app/make/ModuleSession.h"
#include "app/transcript/TranscriptPlayer.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/recorder/RecorderStatus.h"
#include "engine/render/RenderRuntime.h"
#include "module/effects/AutoBeat.h"
#include "module/export/CaptureController.h"
#include "module/export/DialogManager.h"
#include "module/export/ExportController.h"
#include "module/shell/ScreenList.h"

namespace pulsereel {

namespace {

/// Engine seconds after the export screen came up within which recording must start,
/// and after the recording's end within which the file must be complete and handed
/// over (the interstitial included); beyond that the export is stuck.
constexpr double kHandOverSeconds = 60;
/// specturmMultipler of the screens' samplers (their scene data), which the beat analysis reads with.
constexpr float kScreenSpectrumGain = 80;

ProgressSample ProgressAt(std::int64_t recordedFrames, double songSeconds, double wallSeconds) {
    ProgressSample sample;
    if (DialogManager::instance != nullptr && DialogManager::instance->downloaderSlide)
        sample.fraction = DialogManager::instance->downloaderSlide->fillAmount();
    sample.frame = recordedFrames;
    sample.mediaSeconds = static_cast<double>(recordedFrames) / CaptureController::kFrameRate;
    sample.totalSeconds = songSeconds;
    sample.wallSeconds = wallSeconds;
    return sample;
}

std::string Explained(const std::string& what, const ScriptedSessionSettings& settings) {
    const std::string line = settings.lastModuleLine ? settings.lastModuleLine() : std::string();
    return line.empty() ? what : what + ": " + line;
}

}  // namespace

ScriptedSessionOutcome RunScriptedSession(const ScriptedSessionSettings& settings, const TranscriptSource& source,
                                          ProgressReporter& progress) {
    EngineSettings engineSettings;
    engineSettings.randomSeed = settings.seed;
    engineSettings.screenWidth = settings.screenWidth;
    engineSettings.screenHeight = settings.screenHeight;
    engineSettings.drawScreen = false;      // no window
    engineSettings.waitForRequests = true;  // the same video however fast files decode
    Engine engine(engineSettings);
    RenderRuntime::Current().SetDrawing(false);  // until the export screen records

    TranscriptPlayer player(engine);
    DesktopHostSettings hostSettings;
    hostSettings.outputFolder = settings.outputFolder;
    hostSettings.loseFocusAt = settings.loseFocusAt;
    hostSettings.notices = settings.notices;
    auto host = std::make_shared<DesktopHost>(engine.hostMessages(), player.HostSettings(hostSettings));
    player.UseHost(host);
    ModuleSession session(engine, host, LaunchMode::Started);
    ScriptedSessionOutcome outcome;
    const auto fail = [&](std::string message) {
        outcome.failure = std::move(message);
        return outcome;
    };
    auto made = source();
    if (const auto* refused = std::get_if<std::string>(&made)) return fail(*refused);
    if (!std::get<std::optional<Transcript>>(made)) return outcome;
    const Transcript& transcript = *std::get<std::optional<Transcript>>(made);
    session.BeforeExport([&settings, &transcript](ExportController& state) {
        // The editor's draws depend on when the ad network answered (wall time); the
        // video's start from the seed alone.
        Random::InitState(settings.seed);
        if (transcript.beatCuts && state.selectionAudioClip)
            state.cutBeats = AnalyseAutoBeat(state.selectionAudioClip, kScreenSpectrumGain).beats;
    });
    player.Load(transcript);
    const double songSeconds = settings.songSeconds ? settings.songSeconds() : 0;
    const auto started = std::chrono::steady_clock::now();
    const auto wallSeconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
    const RecorderStatus& recorder = engine.Service<RecorderStatus>();
    std::int64_t recordedFrames = 0;
    std::optional<double> exportSince, recordingEnded;
    bool recorded = false, recording = false;
    for (;;) {
        // The recorder's first failure ends the export: the file cannot be made any more.
        if (recorder.failure()) return fail("the export did not finish: Recorder: " + *recorder.failure());
        if (settings.interrupted != nullptr && *settings.interrupted != 0) {
            outcome.signal = *settings.interrupted;
            // Until the song has been recorded, nothing is kept. After that the file is
            // completed and kept, and reported, without waiting for the hand-over.
            if (!recorded || recording) return fail("interrupted; no video was written");
            if (host->finishedFile()) {
                outcome.file = host->finishedFile();
                return outcome;
            }
        }
        if (host->failed() && engine.scenes().ActiveScene().name() == kPreviewScreen)
            return fail("export abandoned: another program took the audio focus; no video was written");
        if (!player.TakeDueSteps()) return fail(Explained(*player.failure(), settings));
        if (player.finished()) break;
        engine.RunFrame();
        const bool exporting = engine.scenes().ActiveScene().name() == kExportScene;
        if (exporting && !exportSince) {
            exportSince = Time::UnscaledTime();
            if (!recorded) RenderRuntime::Current().SetDrawing(true);
        }
        recording = CaptureController::instance != nullptr && CaptureController::instance->inProgress();
        if (recording) ++recordedFrames;
        recorded = recorded || recording;
        if (recorded && !recording) RenderRuntime::Current().SetDrawing(false);  // nobody sees the hand-over's frames
        const double recordedSeconds = static_cast<double>(recordedFrames) / CaptureController::kFrameRate;
        host->OnFrame(recording ? std::optional<double>(recordedSeconds) : std::nullopt);
        if (settings.frameEnded) settings.frameEnded();
        if (!exportSince) {
            // The photos decode on the workers meanwhile: leave them the cores.
            if (player.waitingFor() == TranscriptState::Composed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        progress.Update(ProgressAt(recordedFrames, songSeconds, wallSeconds()));
        if (!recording) {
            // Loading, or the encoder finishing the file on its workers: leave them the cores.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (recorded && !recordingEnded) recordingEnded = Time::UnscaledTime();
            const double since = Time::UnscaledTime() - (recorded ? *recordingEnded : *exportSince);
            if (since > kHandOverSeconds)
                return fail(Explained(recorded ? "the export did not finish" : "the export did not start", settings));
        }
    }
    if (host->failed()) return fail("export abandoned: another program took the audio focus; no video was written");
    outcome.file = host->finishedFile();
    if (recorded && (!outcome.file || !host->handOver())) return fail(Explained("the export ended without a video", settings));
    ProgressSample done = ProgressAt(recordedFrames, songSeconds, wallSeconds());
    done.fraction = 1;  // the dialog has gone with the export screen
    if (outcome.file) {
        std::error_code error;
        const auto size = std::filesystem::file_size(*outcome.file, error);
        if (!error) done.totalSize = static_cast<std::int64_t>(size);
    }
    if (recorded) progress.Finish(done);
    return outcome;
}

}  // namespace pulsereel
