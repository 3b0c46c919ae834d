/*
 * Runs one export recording from the screen's set-up to the hand-over to the host. Awake takes the
 * video size from the export quality, Start fetches the output folder, StartCapturing builds the
 * capture into a new file and StopCapturing finishes it. inProgress_ tells the focus handling and
 * DialogManager whether a recording is on. PlayerScreen then sends videopath to the host and loads
 * the preview screen; while the app is paused it only leaves the request in createdvideo and
 * isplay, for OnApplicationFocus to carry out.
 */
#include "module/export/CaptureController.h"

#include <chrono>
#include <ctime>
#include <exception>

#include "engine/audio/AudioRuntime.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/data/Assets.h"
#include "module/ads/ADManager.h"
#include "module/export/ExportController.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/NumberText.h"
#include "module/shell/ScreenList.h"

namespace pulsereel {

namespace {

// Days from 1 January of year 1 to 1 January 1970, in 100 ns ticks.
constexpr long long kUnixEpochTicks = 621'355'968'000'000'000LL;
}  // namespace

std::optional<VideoSize> VideoSizeFor(int exportResolution) {
    switch (exportResolution) {
        case 360: return VideoSize{360, 640};
        case 480: return VideoSize{480, 854};
        case 720: return VideoSize{720, 1280};
        default: return std::nullopt;
    }
}

long long LocalTimeTicks() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const long long unixTicks = duration_cast<duration<long long, std::ratio<1, 10'000'000>>>(now.time_since_epoch()).count();
    // The zone's offset from UTC is added in ticks, so one hour ahead adds 3600 * 10,000,000 =
    // 36,000,000,000. Local time can step back, as when daylight saving ends, so later calls are
    // not sure to give larger values.
    return kUnixEpochTicks + unixTicks + static_cast<long long>(local.tm_gmtoff) * 10'000'000LL;
}

CaptureController::AudioFocusListener::AudioFocusListener(CaptureController& owner, MainThreadQueue& mainThread)
    : owner_(owner), mainThread_(mainThread) {}

void CaptureController::AudioFocusListener::onAudioFocusChange(int focus) {
    Log::Info("onAudioFocusChange::::::" + std::to_string(focus));
    // Android reports gains as positive numbers and losses as negative ones, so a short loss (-2)
    // or one that only asks for lower volume (-3) ends a recording just as a lasting one (-1)
    // does.
    m_HasAudioFocus = focus >= 0;
    if (!m_HasAudioFocus) {
        // The platform calls on its own thread; whether a recording is on, and its
        // end, are decided on the main one.
        mainThread_.Post([owner = owner_] {
            // The handle is tested when the task runs, since the component may be destroyed
            // between the post and that moment.
            if (owner) owner->AbandonRecording();
        });
    }
    Log::Info(std::string("sound instance ") + BoolText(m_HasAudioFocus));
}

void CaptureController::Awake() {
    instance = this;
    if (Application::IsHostAttached()) {
        if (!m_FocusListener) m_FocusListener = std::make_shared<AudioFocusListener>(*this, Engine::Current().mainThread());
        if (const auto host = HostBridge::Current()) host->RequestAudioFocus(m_FocusListener);
    }
    // A quality of 480 sets both the video and the screen to 480x854, so the two share one size.
    // ExportController::instance must already be set here.
    if (const auto size = VideoSizeFor(ExportController::instance->exportResolution)) {
        videoWidth = size->width;
        videoHeight = size->height;
        Screen::SetResolution(videoWidth, videoHeight, true);
    }
}

void CaptureController::Start() {
    if (!Application::IsHostAttached()) return;
    plugin_.Connect();
    HostCalls::CallPluginClass(host::kSetContext, {HostCalls::Activity()});
    inProgress_ = false;
    const HostValue folder = HostCalls::CallPluginClass(host::kGetDirectoryDCIM);
    // An answer that is not a string leaves videoDir as it was.
    if (const auto* text = std::get_if<std::string>(&folder)) videoDir = *text;
}

void CaptureController::OnDestroy() {
    if (recordableAudio) recordableAudio->Stop();
    // A newer component may have taken over instance in its Awake, and that pointer must stay.
    if (instance == this) instance = nullptr;
}

void CaptureController::OnApplicationPause(bool paused) { isPaused = paused; }

void CaptureController::OnApplicationFocus(bool focused) {
    Log::Info(std::string("ggggggggggonpaused::11111:::") + BoolText(focused));
    isPaused = !focused;
    // A hand-over is waiting. PlayerScreen sets createdvideo again, so when this call reports a
    // loss of focus the request stays pending until the next one. The retry goes without ads,
    // whatever the first call asked for.
    if (createdvideo && !isplay) {
        createdvideo = false;
        PlayerScreen(std::string(host::kWithoutAds));
    }
}

void CaptureController::StartCapturing() {
    if (ADManager::Instance != nullptr) ADManager::Instance->LoadGoogleInterstitialAd();
    Log::Info("Recording is stared.!");
    try {
        videopath = GetVideoSavePath();
        Log::Info("Start Recoding,. 1..");
        const AudioFormat& output = AudioRuntime::Current().system().format();
        RecorderSettings settings;
        settings.width = videoWidth;
        settings.height = videoHeight;
        settings.frameRate = kFrameRate;
        settings.audioSampleRate = output.sampleRate;
        settings.audioChannels = ChannelCount(output.speakerMode);
        settings.videoBitrate = kExportVideoBitrate;
        settings.keyframeIntervalSeconds = 3;
        settings.outputPath = videopath;
        Handle<CaptureController> self(this);
        // The completion holds a handle, so one that arrives after the component is gone does
        // nothing.
        capture_ = std::make_unique<SceneCapture>(settings, cam, recordableAudio, false, [self](const std::string& path) {
            if (self) self->OnReplay(path);
        });
        // Reached only when the capture was built; after a throw the flag stays as it was.
        inProgress_ = true;
    } catch (const std::exception& failure) {
        Log::Info(std::string("Found an error on StartCapturing() : ") + failure.what());
    }
}

void CaptureController::StopCapturing() {
    try {
        // Cleared before the capture is finished, so a focus loss handled from now on no longer
        // abandons the export.
        inProgress_ = false;
        Log::Info("Stopped Recoding 1...");
        if (capture_) capture_->Finish();
        recordableAudio->mute = true;
        Log::Info("Video Recording is stopped.!");
        OnStopCapturing.Raise();
    } catch (const std::exception& failure) {
        Log::Info(std::string("Found an error on : Stop Capturing") + failure.what());
    }
    inProgress_ = false;
}

std::string CaptureController::GetVideoSavePath() {
    std::string folder = Application::IsHostAttached() ? videoDir : Application::PersistentDataPath().string();
    // An empty folder gets no slash, which would turn the name into a path at the root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    videopath = folder + std::string(Application::kProductName) + "_" + std::to_string(LocalTimeTicks()) + ".mp4";
    return videopath;
}

void CaptureController::OnReplay(const std::string& path) {
    if (Application::IsHostAttached()) HostCalls::CallPluginClass(host::kVideoComplete, {path});
    Log::Info("Recording saved to : " + videopath);
}

void CaptureController::PlayerScreen(const std::string& ads) {
    Log::Info("PlayerScreen:::::::::::");
    if (!Application::IsHostAttached()) return;
    createdvideo = true;
    isplay = false;
    // The flags now read asked for but not made, the state OnApplicationFocus looks for.
    if (isPaused) return;
    isplay = true;
    Log::Info("PlayerScreen ads: " + ads);
    plugin_.Call(host::kPlayerScreen, {videopath, ads});
    Engine::Current().scenes().LoadScene(kPreviewScreen);
}

void CaptureController::PlayerScreenRate() {
    if (!Application::IsHostAttached()) return;
    StartCoroutine("PlayerScreenAfterRating", PlayerScreenAfterRating());
}

// Unlike PlayerScreen it neither tests isPaused nor sets createdvideo, so it leaves nothing for
// OnApplicationFocus to repeat.
Routine CaptureController::PlayerScreenAfterRating() {
    co_await WaitForSeconds{1.0f};
    plugin_.Call(host::kPlayerScreen, {videopath, std::string(host::kWithoutAds)});
    Engine::Current().scenes().LoadScene(kPreviewScreen);
}

// A focus loss outside a recording changes nothing. During one, isInterupt goes into the export
// state, which outlives this screen, before the preview screen is loaded.
void CaptureController::AbandonRecording() {
    if (!inProgress()) return;
    ExportController::instance->isInterupt = true;
    HostCalls::CallPluginClass(host::kSetRfailedTrue);
    Engine::Current().scenes().LoadScene(kPreviewScreen);
}

void CaptureController::Describe(FieldList<CaptureController>& f) {
    f.Field("videoWidth", &CaptureController::videoWidth);
    f.Field("videoHeight", &CaptureController::videoHeight);
    f.Field("recordableAudio", &CaptureController::recordableAudio);
    f.Field("cam", &CaptureController::cam);
}

}  // namespace pulsereel
