#include "app/studio/Studio.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "app/host/store/StoreSettingsFile.h"
#include "app/studio/FolderListing.h"
#include "engine/ads/AdPlatform.h"
#include "engine/core/Application.h"
#include "engine/data/Assets.h"
#include "engine/render/RenderRuntime.h"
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

Studio::Studio(Engine& engine, const StudioOptions& options, const std::filesystem::path& videos, StudioWindowSettings window)
    : engine_(engine), window_(std::make_unique<StudioWindow>(engine, window)), screens_(ScreenSettings(options)) {
    DesktopHostSettings hostSettings;
    hostSettings.outputFolder = videos;
    hostSettings.store = store::StoreSettingsIn(Application::PersistentDataPath());
    hostSettings.openScreen = [this](std::string_view call, const std::string& file) { screens_.Open(call, file); };
    AdPlatform& ads = AdPlatform::Current();
    ads.network().Configure(options.ads);
    ads.ShowOnScreen();
    host_ = std::make_shared<DesktopHost>(engine.hostMessages(), hostSettings);
    session_ = std::make_unique<ModuleSession>(engine, host_, LaunchMode::Started);
}

Studio::~Studio() { window_->SetCover(nullptr); }

bool Studio::Step() {
    // Input goes to what the last picture showed: a host screen or the module's.
    if (!window_->PumpEvents() || Application::QuitRequested()) return false;
    if (!screens_.covering()) {
        const bool inEditor = engine_.scenes().ActiveScene().name() == kPreviewScreen;
        editorFrames_ = inEditor ? editorFrames_ + 1 : 0;
        screens_.Deliver(
            [this](HostMessage message) {
                if (recorder_ != nullptr)
                    recorder_->Message(message.objectName, message.operation, message.argument, TranscriptState::Editor);
                engine_.hostMessages().Send(std::move(message.objectName), std::move(message.operation), std::move(message.argument));
            },
            editorFrames_ > kEditorFramesBeforeMessages);
        engine_.RunFrame();
        if (recorder_ != nullptr) recorder_->FrameEnded();
    }
    host_->OnFrame(std::nullopt);
    if (screens_.covering()) {
        screens_.Draw(RenderRuntime::Current().device(), engine_.screen().width, engine_.screen().height);
        window_->SetCover(&screens_);
    } else {
        window_->SetCover(nullptr);
    }
    window_->Present();
    return true;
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
