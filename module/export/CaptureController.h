#pragma once
// Records the export screen into an MP4 file: every frame its camera renders
// and the sound of one audio source, on the engine's clock. It also holds the
// audio focus (another app taking the sound abandons the export), names the
// output file, tells the host when the file is complete and hands the user over
// to the host's player screen before the module returns to the editor.

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Notification.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"
#include "engine/host/Host.h"
#include "engine/recorder/SceneCapture.h"
#include "engine/render/Camera.h"
#include "module/shell/HostCalls.h"

namespace pulsereel {

class CaptureController final : public Behaviour {
public:
    /// Told by the platform, on its own thread, when the audio focus moves.
    class AudioFocusListener final : public pulsereel::AudioFocusListener {
    public:
        /// The platform interface the listener stands for.
        static constexpr std::string_view kInterface = "android.media.AudioManager$OnAudioFocusChangeListener";

        /// `mainThread` is where the reaction to a loss runs.
        AudioFocusListener(CaptureController& owner, MainThreadQueue& mainThread);
        bool HasAudioFocus() const { return m_HasAudioFocus.load(); }
        void onAudioFocusChange(int focus);
        void OnAudioFocusChange(int focusChange) override { onAudioFocusChange(focusChange); }

    private:
        std::atomic<bool> m_HasAudioFocus{true};
        Handle<CaptureController> owner_;  // resolved on the main thread only
        MainThreadQueue& mainThread_;
    };

    static inline CaptureController* instance = nullptr;
    /// Frames a second of every recording.
    static constexpr int kFrameRate = 30;

    int videoWidth = 720;                 ///< pixels; the scene's size when the quality is none of 360, 480, 720
    int videoHeight = 1280;               ///< pixels
    Handle<AudioSource> recordableAudio;  ///< the sound that is recorded
    Handle<Camera> cam;                   ///< the camera that is recorded
    Notification<> OnStopCapturing;       ///< raised after a recording stops
    std::string videopath;                ///< full path of the file being recorded
    std::string videoDir;                 ///< the host's folder for videos
    std::shared_ptr<AudioFocusListener> m_FocusListener;
    bool isPaused = false;                ///< the app is in the background or without focus
    bool createdvideo = false;            ///< a hand-over was asked for
    bool isplay = false;                  ///< the hand-over has been made

    bool inProgress() const { return inProgress_.load(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    void StartCapturing();
    void StopCapturing();
    /// Output folder plus "<product>_<local time in ticks>.mp4"; kept in videopath.
    std::string GetVideoSavePath();
    /// The recorder's completion: the file at `path` is complete.
    void OnReplay(const std::string& path);
    void PlayerScreen(const std::string& ads);
    void PlayerScreenRate();

    static void Describe(FieldList<CaptureController>& f);

private:
    /// Main thread, after a focus loss: ends the export when it was recording.
    void AbandonRecording();
    Routine PlayerScreenAfterRating();

    static inline HostCalls plugin_;  // the host's plug-in object
    std::atomic<bool> inProgress_{false};
    std::unique_ptr<SceneCapture> capture_;  // clock, recorder, camera and audio inputs
};

/// The video's size in pixels for an export quality.
struct VideoSize {
    int width;
    int height;
};
/// 360, 480 and 720 give 360x640, 480x854 and 720x1280; any other quality none.
std::optional<VideoSize> VideoSizeFor(int exportResolution);

/// Ticks (100 ns) since midnight of 1 January of year 1 for the local time now.
long long LocalTimeTicks();

}  // namespace pulsereel
