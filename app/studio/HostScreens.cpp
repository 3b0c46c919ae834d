/*
 * Keeps the stack of host screens, passes input and frames to the top one, and queues their
 * answers to the module. Module calls enter through Open, picks are stored in choices_ and queued
 * in outbox_, and Deliver releases them as the editor's frames pass. A screen can be closed from
 * inside its own callback, so Pop only moves it to closed_; ForgetClosed destroys it when the
 * event ends or the next Draw begins.
 */
#include "app/studio/HostScreens.h"

#include "app/studio/GalleryScreen.h"
#include "app/studio/HomeScreen.h"
#include "app/studio/PlayerScreen.h"
#include "app/studio/SongPickerScreen.h"
#include "app/studio/TextInputScreen.h"
#include "engine/core/Log.h"
#include "module/shell/HostProtocol.h"

namespace pulsereel {
namespace {

/// Readers of thumbnails and song tags: two keep a folder's first screenful quick
/// without taking the cores the preview renders on.
constexpr int kFileWorkers = 2;
/// Editor frames between a start message and what follows it: the template the
/// start loads is in place by then, so the song and the text land on it.
constexpr int kFramesAfterStart = 10;

const std::string kCatalogueObject = "CategoryManagement";
const std::string kImageObject = "ImageLoader";
const std::string kTextObject = "EditTextHelper";

std::string SlideshowArgument(const std::vector<std::filesystem::path>& photos) {
    std::string joined;
    for (const auto& photo : photos) joined += (joined.empty() ? "" : "?") + photo.string();
    return joined;
}

}  // namespace

HostScreens::HostScreens(HostScreenSettings settings) : settings_(std::move(settings)), workers_(kFileWorkers) {}

HostScreens::~HostScreens() = default;

// Home and the player clear the stack first; the gallery, song picker and text input open over
// what is there. An unknown call does nothing.
void HostScreens::Open(std::string_view call, const std::string& file) {
    if (call == host::kCallHome) {
        CloseAll();
        Push(MakeHomeScreen(*this));
    } else if (call == host::kCallGallery) {
        // Unlike picks made from Home, these go straight to the editor. Both outcomes end in
        // CloseAll, which uncovers the module's screen, and leaving without a pick still sends the
        // module an answer.
        Push(MakeGalleryScreen(
            *this, choices_.severalPhotos, [this](std::vector<std::filesystem::path> photos) { UsePhotosInEditor(std::move(photos)); },
            [this] {
                Send(kImageObject, std::string(host::editor::kNothingIsChanged), "");
                CloseAll();
            }));
    } else if (call == host::kCallSongs) {
        Push(MakeSongPickerScreen(*this, [this](const std::filesystem::path& song) { UseSongInEditor(song); }));
    } else if (call == host::kEditInput) {
        Push(MakeTextInputScreen(*this, choices_.text, [this](std::string text) {
            // Copied before the move below, so that StartVideo can send the text again with a
            // later slideshow.
            choices_.text = text;
            Send(kTextObject, std::string(host::editor::kEditText), std::move(text));
            CloseAll();
        }));
    } else if (call == host::kPlayerScreen) {
        CloseAll();
        Push(MakePlayerScreen(*this, file));
    }
}

void HostScreens::UsePhotosInEditor(std::vector<std::filesystem::path> photos) {
    choices_.photos = std::move(photos);
    // A new slideshow starts over on the default template and song: the user's song and text follow.
    if (choices_.severalPhotos) {
        StartVideo();
        return;
    }
    // Needs at least one photo; Drop checks for that before calling.
    Send(kCatalogueObject, std::string(host::catalogue::kLoadPhoto), choices_.photos.front().string());
    CloseAll();
}

void HostScreens::UseSongInEditor(const std::filesystem::path& song) {
    choices_.song = song;
    Send(kCatalogueObject, std::string(host::catalogue::kLoadSound), song.string());
    CloseAll();
}

void HostScreens::Drop(std::span<const std::filesystem::path> files, bool onEditor) {
    const DroppedFiles sorted = DroppedFiles::Sort(files);
    if (!stack_.empty()) {
        stack_.back()->OnDrop(sorted);
        ForgetClosed();
        return;
    }
    for (const std::string& refusal : sorted.refused) Log::Warning("Studio: " + refusal);
    if (!onEditor) {
        if (!files.empty()) Log::Warning("Studio: files dropped while the editor is not shown are left alone");
        return;
    }
    if (!sorted.photos.empty()) {
        // Several photos dropped on a one-photo video make it a slideshow.
        if (sorted.photos.size() > 1) choices_.severalPhotos = true;
        // Even a single photo goes the slideshow way when the video already is one.
        std::vector<std::filesystem::path> photos =
            choices_.severalPhotos ? SlideshowPhotos(sorted.photos) : std::vector<std::filesystem::path>{sorted.photos.front()};
        if (!photos.empty()) UsePhotosInEditor(std::move(photos));
    }
    if (!sorted.songs.empty()) UseSongInEditor(sorted.songs.front());
}

// Each wait counts from the message before: with a song and a text, the song goes 10 frames after
// the start and the text 1 after the song; with no song, the text takes over the 10 frames.
void HostScreens::StartVideo() {
    const std::string song = choices_.song.empty() ? std::string() : choices_.song.string();
    if (choices_.severalPhotos)
        Send(kCatalogueObject, std::string(host::catalogue::kLoadDefaultMultipleImageData), SlideshowArgument(choices_.photos));
    else
        Send(kCatalogueObject, std::string(host::catalogue::kLoadDefaultData), choices_.photos.front().string());
    if (!song.empty()) Send(kCatalogueObject, std::string(host::catalogue::kLoadSound), song, kFramesAfterStart);
    if (!choices_.text.empty())
        Send(kTextObject, std::string(host::editor::kEditText), choices_.text, song.empty() ? kFramesAfterStart : 1);
    CloseAll();
}

void HostScreens::Push(std::unique_ptr<HostScreen> screen) { stack_.push_back(std::move(screen)); }

void HostScreens::Pop() {
    if (stack_.empty()) return;
    closed_.push_back(std::move(stack_.back()));
    stack_.pop_back();
}

void HostScreens::CloseAll() {
    while (!stack_.empty()) Pop();
}

// Must not run while a closed screen's own method is still on the call stack, as it destroys that
// screen. The clicks go too, because their actions can hold pointers to it.
void HostScreens::ForgetClosed() {
    // The last picture's buttons act on the screens it showed.
    if (!closed_.empty()) canvas_.ForgetClicks();
    closed_.clear();
}

void HostScreens::Send(std::string object, std::string message, std::string argument, int frames) {
    outbox_.push_back({{std::move(object), std::move(message), std::move(argument)}, frames});
}

// Only the front message counts down, once per call. Behind a start message, a wait of 10 falls to
// 9 in the same call, reaches 0 nine calls later and is sent in the next, ten calls after the
// start. Messages with no wait leave together, in order, and while the editor is not running the
// count stands still.
void HostScreens::Deliver(const std::function<void(HostMessage)>& send, bool editorRunning) {
    if (!editorRunning) return;
    while (!outbox_.empty()) {
        Outgoing& next = outbox_.front();
        if (next.frames > 0) {
            --next.frames;
            return;
        }
        send(std::move(next.message));
        outbox_.pop_front();
    }
}

void HostScreens::Draw(RenderDevice& device, int width, int height) {
    // Catches screens closed outside an input event, such as through Open, before the top screen
    // is laid out.
    ForgetClosed();
    if (stack_.empty()) return;
    canvas_.Begin(width, height);
    stack_.back()->Draw(canvas_);
    canvas_.Render(device);
}

void HostScreens::Click(Vector2 pixel) {
    if (!stack_.empty()) canvas_.Click(pixel);
    ForgetClosed();
}

void HostScreens::Scroll(float notches) {
    if (!stack_.empty()) stack_.back()->OnScroll(notches * kScrollUnitsPerNotch);
}

void HostScreens::Text(std::string_view text) {
    if (!stack_.empty()) stack_.back()->OnText(text);
    ForgetClosed();
}

void HostScreens::Key(int key) {
    if (!stack_.empty()) stack_.back()->OnKey(key);
    ForgetClosed();
}

// OnBack may pop its own screen, which therefore has to live until the call has returned.
void HostScreens::Back() {
    if (!stack_.empty()) stack_.back()->OnBack();
    ForgetClosed();
}

}  // namespace pulsereel
