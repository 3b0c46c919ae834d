#pragma once
// One run of the studio: the window, the desktop host with its own screens, and
// the module launched behind them. Each Step is one turn of the window's loop:
// the user's input, then either a host screen drawn over the module (whose frames
// wait meanwhile, as an app's in the background) or one frame of the module, then
// the host's turn and the picture.

#include <memory>
#include <optional>

#include "app/host/DesktopHost.h"
#include "app/make/ModuleSession.h"
#include "app/studio/HostScreens.h"
#include "app/studio/RunStudio.h"
#include "app/studio/StudioWindow.h"
#include "app/transcript/TranscriptRecorder.h"

namespace pulsereel {

class Studio {
public:
    /// Opens the window on `engine` (throws std::runtime_error when there is no display)
    /// and loads the launch screen; `videos` must exist.
    Studio(Engine& engine, const StudioOptions& options, const std::filesystem::path& videos, StudioWindowSettings window);
    ~Studio();
    Studio(const Studio&) = delete;
    Studio& operator=(const Studio&) = delete;

    /// One turn of the loop; false once the window was closed or the module quit.
    bool Step();
    /// From now on the host's messages and the module's frames also go into `recorder` (null: none).
    void Record(TranscriptRecorder* recorder) { recorder_ = recorder; }

    StudioWindow& window() { return *window_; }
    HostScreens& screens() { return screens_; }
    DesktopHost& host() { return *host_; }
    /// The video the module handed to the player, once it did.
    std::optional<HandOver> handOver() const { return host_->handOver(); }

private:
    Engine& engine_;
    std::unique_ptr<StudioWindow> window_;
    HostScreens screens_;
    std::shared_ptr<DesktopHost> host_;
    std::unique_ptr<ModuleSession> session_;
    int editorFrames_ = 0;
    TranscriptRecorder* recorder_ = nullptr;
};

/// Opens the folder holding `file` in the desktop's file manager (xdg-open), with no
/// shell between: the path is one argument, whatever it holds.
void ShowInFileManager(const std::filesystem::path& file);

}  // namespace pulsereel
