#pragma once
// One run of the studio: the window, the desktop host with its own screens, and
// the module launched behind them. Each Step is one turn of the window's loop:
// the user's input, then either a host screen drawn over the module (whose frames
// wait meanwhile, as an app's in the background) or one frame of the module, then
// the host's turn and the picture. The export screen runs on the offline clock,
// frame-exact, so the video is the one a headless run of the same steps makes.

#include <memory>
#include <optional>

#include "app/host/DesktopHost.h"
#include "app/make/ModuleSession.h"
#include "app/studio/HostScreens.h"
#include "app/studio/RunStudio.h"
#include "app/studio/StudioWindow.h"
#include "app/transcript/TranscriptPlayer.h"
#include "app/transcript/TranscriptRecorder.h"

namespace pulsereel {

class Studio {
public:
    /// Opens the window on `engine` (throws std::runtime_error when there is no display)
    /// and loads the launch screen; `videos` must exist. With `script`, the transcript's
    /// steps are played in the window and answer for the user until its end.
    Studio(Engine& engine, const StudioOptions& options, const std::filesystem::path& videos, StudioWindowSettings window,
           const Transcript* script = nullptr);
    ~Studio();
    Studio(const Studio&) = delete;
    Studio& operator=(const Studio&) = delete;

    /// One turn of the loop; false once the window was closed, the module quit or the
    /// played transcript failed (failure() says why).
    bool Step();
    /// From now on the host's messages, the module's frames and the player's hand-over
    /// also go into `recorder` (null: none).
    void Record(TranscriptRecorder* recorder) { recorder_ = recorder; }

    StudioWindow& window() { return *window_; }
    HostScreens& screens() { return screens_; }
    DesktopHost& host() { return *host_; }
    /// The video the module handed to the player, once it did.
    std::optional<HandOver> handOver() const { return host_->handOver(); }
    /// Why the played transcript could not go on, once it could not.
    const std::optional<std::string>& failure() const { return failure_; }
    /// The played transcript has taken its last step (or none is played).
    bool scriptFinished() const { return !player_ || player_->finished(); }

private:
    /// Moves the clock to offline for the export screen and back after it.
    void FollowExportClock();

    Engine& engine_;
    std::unique_ptr<StudioWindow> window_;
    HostScreens screens_;
    std::shared_ptr<DesktopHost> host_;
    std::unique_ptr<ModuleSession> session_;
    int editorFrames_ = 0;
    bool messagedEditor_ = false;  // a message went to the editor since it came up
    TranscriptRecorder* recorder_ = nullptr;
    std::optional<HandOver> recordedHandOver_;
    std::unique_ptr<TranscriptPlayer> player_;
    std::optional<std::string> failure_;
};

/// Opens the folder holding `file` in the desktop's file manager (xdg-open), with no
/// shell between: the path is one argument, whatever it holds.
void ShowInFileManager(const std::filesystem::path& file);

}  // namespace pulsereel
