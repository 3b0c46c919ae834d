#include "app/studio/Studio.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "app/studio/FolderListing.h"
#include "engine/ads/AdPlatform.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/data/Assets.h"
#include "engine/render/RenderRuntime.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/ScreenList.h"

extern char** environ;

namespace pulsereel {
namespace {

/// The editor builds its lists on its first frame; what the host sends waits for them.
constexpr int kEditorFramesBeforeMessages = 2;

HostScreenSettings ScreenSettings(const StudioOptions& options) {
    HostScreenSettings settings;
    settings.picturesFolder = options.picturesFolder.empty() ? UserFolder("XDG_PICTURES_DIR", "Pictures") : options.picturesFolder;
    settings.musicFolder = options.musicFolder.empty() ? UserFolder("XDG_MUSIC_DIR", "Music") : options.musicFolder;
    settings.builtInSong = Assets::ContentRoot() / "audio" / "DefaultSong.m4a";
    settings.showInFolder = ShowInFileManager;
    settings.copyText = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
    return settings;
}

}  // namespace

Studio::Studio(Engine& engine, const StudioOptions& options, const std::filesystem::path& videos, StudioWindowSettings window,
               const Transcript* script)
    : engine_(engine), window_(std::make_unique<StudioWindow>(engine, window)), screens_(ScreenSettings(options)) {
    DesktopHostSettings hostSettings;
    hostSettings.outputFolder = videos;
    hostSettings.store = options.store;
    hostSettings.openScreen = [this](std::string_view call, const std::string& file) {
        // A played transcript answers for the user; only its video is shown to them.
        if (!scriptFinished() && call != host::kPlayerScreen) return;
        screens_.Open(call, file);
    };
    if (script != nullptr) {
        player_ = std::make_unique<TranscriptPlayer>(engine);
        hostSettings = player_->HostSettings(std::move(hostSettings));
    }
    AdPlatform& ads = AdPlatform::Current();
    ads.network().Configure(options.ads);
    ads.ShowOnScreen();
    host_ = std::make_shared<DesktopHost>(engine.hostMessages(), hostSettings);
    screens_.UseStore(host_->templateStore());
    if (player_) {
        player_->UseHost(host_);
        player_->Load(*script);
    }
    session_ = std::make_unique<ModuleSession>(engine, host_, LaunchMode::Started);
    window_->OnModuleBack([this] {
        if (recorder_ != nullptr) recorder_->Back();
    });
    window_->OnDrop([this](std::vector<std::filesystem::path> files) {
        screens_.Drop(files, engine_.scenes().ActiveScene().name() == kPreviewScreen);
    });
    // The editor's draws depend on when the ad network answered (wall time); the
    // video's start on the seed alone, as in a headless run.
    session_->BeforeExport([seed = engine.settings().randomSeed](ExportController&) { Random::InitState(seed); });
}

Studio::~Studio() { window_->SetCover(nullptr); }

bool Studio::Step() {
    // Input goes to what the last picture showed: a host screen or the module's.
    if (!window_->PumpEvents() || Application::QuitRequested()) return false;
    if (player_ && !player_->finished() && !player_->TakeDueSteps()) {
        failure_ = player_->failure();
        return false;
    }
    FollowExportClock();
    if (!screens_.covering()) {
        const bool inEditor = engine_.scenes().ActiveScene().name() == kPreviewScreen;
        editorFrames_ = inEditor ? editorFrames_ + 1 : 0;
        if (!inEditor) messagedEditor_ = false;
        screens_.Deliver(
            [this](HostMessage message) {
                // A replay waits for the editor before the first message of a visit; the rest
                // follow it by the frames between them, as the host's queue spaced them.
                if (recorder_ != nullptr)
                    recorder_->Message(message.objectName, message.operation, message.argument,
                                       messagedEditor_ ? TranscriptState::None : TranscriptState::Editor);
                messagedEditor_ = true;
                engine_.hostMessages().Send(std::move(message.objectName), std::move(message.operation), std::move(message.argument));
            },
            editorFrames_ > kEditorFramesBeforeMessages);
        engine_.RunFrame();
        if (recorder_ != nullptr) recorder_->FrameEnded();
    }
    host_->OnFrame(std::nullopt);
    if (const auto handOver = host_->handOver(); recorder_ != nullptr && handOver && handOver != recordedHandOver_) {
        recorder_->HandOver();
        recordedHandOver_ = handOver;
    }
    if (screens_.covering()) {
        screens_.Draw(RenderRuntime::Current().device(), engine_.screen().width, engine_.screen().height);
        window_->SetCover(&screens_);
    } else {
        window_->SetCover(nullptr);
    }
    window_->Present();
    return true;
}

void Studio::FollowExportClock() {
    // Recording on the wall clock would make each export a different video: its frames
    // would fall where the machine's pace put them, and the sound where the device played it.
    const bool exporting = engine_.scenes().ActiveScene().name() == kExportScene;
    engine_.time().SetMode(exporting ? ClockMode::Offline : engine_.settings().clockMode);
}

void ShowInFileManager(const std::filesystem::path& file) {
    const std::string folder = file.parent_path().string();
    const char* const arguments[] = {"xdg-open", folder.c_str(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, const_cast<char* const*>(arguments), environ) != 0) return;
    // Reaped in the background: the file manager may stay open long after.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
}

}  // namespace pulsereel
