/*
 * Draws the screen where a video's photos, song and text are chosen, and starts the editor on
 * them. The choices live in HostScreens rather than here: Draw reads them afresh each frame, and
 * the buttons open other screens whose callbacks write them back, so a pick shows in the next
 * picture without any notification. Dropped files write to the same place, and Make hands over to
 * StartVideo once there is a photo.
 */
#include "app/studio/HomeScreen.h"

#include "app/studio/GalleryScreen.h"
#include "app/studio/HostScreens.h"
#include "app/studio/SongPickerScreen.h"
#include "app/studio/SongFacts.h"
#include "app/studio/StoreScreen.h"
#include "app/studio/TextInputScreen.h"
#include "engine/core/Application.h"

namespace pulsereel {
namespace {

// Row i starts at 150 + 96 * i units: the song row (1) at 246, its button 44 below at 290. The
// panel is 8 units shorter than this pitch, which leaves the gap between rows.
constexpr float kHomeRowHeight = 96.0f;
constexpr float kFirstRow = 150.0f;

class HomeScreen final : public HostScreen {
public:
    explicit HomeScreen(HostScreens& screens) : HostScreen(screens) {}

    std::string title() const override { return "Home"; }

    void Draw(HostCanvas& canvas) override {
        const HostChoices& choices = screens_.choices();
        canvas.Label({24, 36, 312, 48}, std::string(Application::kProductName), 34, palette::kText, TextAnchor::MiddleCenter);
        canvas.Label({24, 86, 312, 28}, "Make a video from your photos and a song", 13, palette::kDim, TextAnchor::MiddleCenter);

        Row(canvas, 0, "Photos", PhotosSummary(choices));
        canvas.Button({24, kFirstRow + 44, 150, 40}, "One photo", [this] { ChoosePhotos(false); }, palette::kBackground);
        canvas.Button({186, kFirstRow + 44, 150, 40}, "Several photos", [this] { ChoosePhotos(true); }, palette::kBackground);

        Row(canvas, 1, "Song", choices.song.empty() ? "Built-in song" : choices.song.filename().string());
        canvas.Button({24, kFirstRow + kHomeRowHeight + 44, 312, 40}, "Choose a song", [this] { ChooseSong(); }, palette::kBackground);

        Row(canvas, 2, "Text", choices.text.empty() ? "The template's own text" : choices.text);
        canvas.Button({24, kFirstRow + 2 * kHomeRowHeight + 44, 312, 40}, "Type a text", [this] { TypeText(); }, palette::kBackground);

        const Box make{24, kFirstRow + 3 * kHomeRowHeight + 20, 312, 56};
        // The button stays clickable while dimmed: Make then answers with a message instead of
        // starting.
        canvas.Button(make, "Make the video", [this] { Make(); }, choices.photos.empty() ? palette::kDim : palette::kAccent);
        canvas.Button({24, make.y + make.height + 12, 312, 40}, "Template store",
                      [this] { screens_.Push(MakeStoreScreen(screens_)); }, palette::kPanel);
        DrawMessage(canvas);
    }

    // Home is the host's first screen: back leaves it as it is.
    void OnBack() override {}

    // Dropped photos become the chosen ones (several: a slideshow), a dropped song the song.
    void OnDrop(const DroppedFiles& files) override {
        HostChoices& choices = screens_.choices();
        // Counted before the filter: two dropped photos of which one survives still make a
        // slideshow, while a single photo skips the filter.
        const bool several = files.photos.size() > 1;
        std::vector<std::filesystem::path> photos = several ? SlideshowPhotos(files.photos) : files.photos;
        // With 8 dropped, one of them with a ? in its name, 7 qualify, 6 are kept and left is 2.
        const std::size_t left = files.photos.size() - photos.size();
        // When the filter keeps none, the earlier choice stands.
        if (!photos.empty()) {
            choices.photos = std::move(photos);
            choices.severalPhotos = several;
        }
        if (!files.songs.empty()) choices.song = files.songs.front();
        // There is room for one message, so a refused file is reported ahead of photos left out.
        if (!files.refused.empty()) Say(files.refused.front());
        else if (left > 0) Say(std::to_string(left) + " photos left out: a slideshow has 6 at most, none with a ? in its name");
    }

private:
    static std::string PhotosSummary(const HostChoices& choices) {
        if (choices.photos.empty()) return "None chosen yet";
        if (!choices.severalPhotos) return choices.photos.front().filename().string();
        return std::to_string(choices.photos.size()) + " photos for a slideshow";
    }

    static void Row(HostCanvas& canvas, int index, std::string_view name, const std::string& value) {
        const float y = kFirstRow + static_cast<float>(index) * kHomeRowHeight;
        canvas.Fill({12, y - 6, 336, kHomeRowHeight - 8}, palette::kPanel);
        canvas.Label({24, y, 90, 36}, name, 15);
        canvas.Label({110, y, 226, 36}, value, 12, palette::kDim, TextAnchor::MiddleRight);
    }

    // The callback can capture this because Home stays on the stack beneath the gallery. The flag
    // is stored along with the photos, since StartVideo picks its message by it.
    void ChoosePhotos(bool several) {
        screens_.Push(MakeGalleryScreen(
            screens_, several,
            [this, several](std::vector<std::filesystem::path> photos) {
                screens_.choices().photos = std::move(photos);
                screens_.choices().severalPhotos = several;
            },
            {}));
    }

    // An empty path stands for the built-in song: the row then shows that wording and StartVideo
    // queues no sound message.
    void ChooseSong() {
        screens_.Push(MakeSongPickerScreen(screens_, [this](std::filesystem::path song) {
            // The module's own song is the one the editor starts with anyway.
            screens_.choices().song = song == screens_.settings().builtInSong ? std::filesystem::path() : song;
        }));
    }

    void TypeText() {
        screens_.Push(MakeTextInputScreen(screens_, screens_.choices().text,
                                          [this](std::string text) { screens_.choices().text = std::move(text); }));
    }

    void Make() {
        // StartVideo takes the first photo without checking, so an empty list must stop here.
        if (screens_.choices().photos.empty()) {
            Say("Choose a photo first");
            return;
        }
        screens_.StartVideo();
    }
};

}  // namespace

std::unique_ptr<HostScreen> MakeHomeScreen(HostScreens& screens) { return std::make_unique<HomeScreen>(screens); }

}  // namespace pulsereel
