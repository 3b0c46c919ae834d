#pragma once
// The host's own screens over the module's, as the phone's host shows its
// activities over the module's: the module asks for one through a host call
// (CallHome, CallGallery, CallSongs, editInput, playerscreen), the screen answers
// with host messages, and while any screen is open the module's screen is hidden
// and its frames wait, as an app in the background does. Messages for the
// editor are held until the editor runs, each after the frames it needs.

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/studio/HostCanvas.h"
#include "app/studio/HostScreen.h"
#include "app/studio/StudioWindow.h"
#include "engine/core/HostMessages.h"
#include "engine/media/WorkerPool.h"

namespace pulsereel {

namespace store {
class TemplateStore;
}

struct HostScreenSettings {
    std::filesystem::path picturesFolder;  ///< where the gallery opens
    std::filesystem::path musicFolder;     ///< where the song picker opens
    std::filesystem::path builtInSong;     ///< the song offered first, the module's own
    /// Shows a file in the desktop's file manager; default none (the action says so).
    std::function<void(const std::filesystem::path&)> showInFolder;
    /// Puts a text on the clipboard; default none.
    std::function<void(const std::string&)> copyText;
};

/// What the user chose so far, kept between visits of the home screen.
struct HostChoices {
    std::vector<std::filesystem::path> photos;  ///< in the order picked
    bool severalPhotos = false;                 ///< a slideshow rather than one photo
    std::filesystem::path song;                 ///< empty: the built-in song
    std::string text;                           ///< empty: the template's own
    std::filesystem::path picturesFolder;       ///< the folder the gallery was last in; empty: none yet
    std::filesystem::path musicFolder;          ///< the folder the song picker was last in; empty: none yet
};

/// Layout units the wheel moves the content by, per notch: about a row of a list.
inline constexpr float kScrollUnitsPerNotch = 48.0f;

class HostScreens final : public WindowCover {
public:
    explicit HostScreens(HostScreenSettings settings);
    ~HostScreens() override;

    /// The host's answer to a module call: opens the screen it asks for.
    void Open(std::string_view call, const std::string& file);
    /// Opens `screen` over the current one.
    void Push(std::unique_ptr<HostScreen> screen);
    /// Closes the top screen; a screen may close itself (it is kept until its event ends).
    void Pop();
    /// Closes every screen: the module's screen shows again.
    void CloseAll();
    /// Starts the editor on the choices made on the home screen (at least one photo).
    void StartVideo();
    /// Files dropped onto the window: to the top screen, else (`onEditor`: the module shows
    /// its editor) the photos and the song into the video, as the gallery's and the song
    /// picker's picks go. Refusals with nothing on top to say them go to the log.
    void Drop(std::span<const std::filesystem::path> files, bool onEditor);
    bool covering() const { return !stack_.empty(); }
    /// The top screen, if any (tests read its kind).
    const HostScreen* top() const { return stack_.empty() ? nullptr : stack_.back().get(); }

    /// Queues a message for the module, sent `frames` editor frames after the one before it.
    void Send(std::string object, std::string message, std::string argument, int frames = 0);
    /// The editor's frame: hands `send` what is due. `editorRunning` is false while another
    /// module screen is shown (nothing is due then).
    void Deliver(const std::function<void(HostMessage)>& send, bool editorRunning);

    /// Lays out and draws the top screen into a `width` x `height` picture.
    void Draw(RenderDevice& device, int width, int height);

    /// What the last picture showed, and where.
    const HostCanvas& canvas() const { return canvas_; }
    HostChoices& choices() { return choices_; }
    const HostScreenSettings& settings() const { return settings_; }
    /// The template store the store screen shows (the host's); null: none is set up.
    void UseStore(store::TemplateStore* store) { store_ = store; }
    store::TemplateStore* templateStore() const { return store_; }
    /// Threads for reading and decoding files off the window's thread.
    WorkerPool& workers() { return workers_; }

    // WindowCover
    const PixelBuffer& picture() const override { return canvas_.picture(); }
    void Click(Vector2 pixel) override;
    void Scroll(float notches) override;
    void Text(std::string_view text) override;
    void Key(int key) override;
    void Back() override;

private:
    void ForgetClosed();
    /// The editor's gallery picked `photos`, or its song picker `song`.
    void UsePhotosInEditor(std::vector<std::filesystem::path> photos);
    void UseSongInEditor(const std::filesystem::path& song);

    HostScreenSettings settings_;
    HostChoices choices_;
    HostCanvas canvas_;
    std::vector<std::unique_ptr<HostScreen>> stack_;
    std::vector<std::unique_ptr<HostScreen>> closed_;  // kept until the event that closed them ends
    struct Outgoing {
        HostMessage message;
        int frames = 0;
    };
    std::deque<Outgoing> outbox_;
    store::TemplateStore* store_ = nullptr;
    WorkerPool workers_;
};

}  // namespace pulsereel
