/*
 * Shows one folder as a scrolling grid of sub-folders and photos and hands the chosen photos to a
 * callback. Browse replaces the listing, and Draw lays it out afresh on each call, registering the
 * actions that lead back to Browse, Pick and Confirm. Taps and dropped files alike end in Finish,
 * at once when a single photo is wanted, or through the pick bar when several are. The choice
 * outlives a change of folder, so it can mix photos from different ones.
 */
#include "app/studio/GalleryScreen.h"

#include <algorithm>

#include "app/studio/FolderListing.h"
#include "app/studio/HostScreens.h"
#include "app/studio/ThumbnailShelf.h"

namespace pulsereel {
namespace {

constexpr int kGridColumns = 3;
constexpr float kTileGap = 6.0f;
// Three columns need four gaps, two between them and one at each edge: on a canvas 360 units wide
// a tile would be (360 - 24) / 3 = 112.
constexpr float kTileSide = (HostCanvas::kUnitsWide - kTileGap * (kGridColumns + 1)) / kGridColumns;
constexpr float kGridTop = kTitleBarHeight + 28.0f;
constexpr float kPickBarHeight = 56.0f;

class GalleryScreen final : public HostScreen {
public:
    GalleryScreen(HostScreens& screens, bool several, std::function<void(std::vector<std::filesystem::path>)> onPicked,
                  std::function<void()> onCancelled)
        : HostScreen(screens), several_(several), onPicked_(std::move(onPicked)), onCancelled_(std::move(onCancelled)) {
        // The folder last browsed successfully wins over the configured one.
        const std::filesystem::path& last = screens.choices().picturesFolder;
        Browse(last.empty() ? screens.settings().picturesFolder : last);
    }

    std::string title() const override { return several_ ? "Choose photos" : "Choose a photo"; }

    void Draw(HostCanvas& canvas) override {
        const float bottom = canvas.unitsHigh() - (several_ ? kPickBarHeight : 0.0f);
        float y = kGridTop - scroll_;
        int column = 0;
        const auto next = [&] {
            if (++column == kGridColumns) {
                column = 0;
                y += kTileSide + kTileGap;
            }
        };
        const auto tile = [&] { return Box{kTileGap + static_cast<float>(column) * (kTileSide + kTileGap), y, kTileSide, kTileSide}; };
        for (const auto& folder : listing_.folders) {
            const Box box = tile();
            canvas.Fill(box, palette::kPanel);
            canvas.Fill({box.x, box.y, box.width, 6}, palette::kDim);
            canvas.Label({box.x + 6, box.y + 6, box.width - 12, box.height - 12}, folder.filename().string(), 12,
                         palette::kText, TextAnchor::MiddleCenter);
            // The action holds its own copy of the path, because Browse replaces listing_, where
            // the original lives.
            canvas.Region(box, [this, folder] { Browse(folder); }, folder.filename().string());
            next();
        }
        for (const auto& photo : listing_.files) {
            const Box box = tile();
            // Only photos at least partly in view are drawn, so scrolling decides which thumbnails
            // are asked of the shelf. The cell is still counted by next() to keep the layout and
            // the scroll range right.
            if (box.y + box.height > kGridTop && box.y < bottom) DrawPhoto(canvas, box, photo);
            next();
        }
        // A full last row has already moved y on; a partial one has not. Four tiles leave column
        // at 1, so the second row's height is added here.
        const float contentEnd = y + (column > 0 ? kTileSide + kTileGap : 0.0f);
        if (!listing_.error.empty()) {
            canvas.Label({16, contentEnd, HostCanvas::kUnitsWide - 32, 60}, "This folder cannot be read: " + listing_.error, 13,
                         palette::kWarning, TextAnchor::MiddleCenter);
        } else if (listing_.files.empty()) {
            canvas.Label({16, contentEnd, HostCanvas::kUnitsWide - 32, 60}, "No photos in this folder", 14, palette::kDim,
                         TextAnchor::MiddleCenter);
        }
        // contentEnd moves up with scrolling, so scroll_ is added back to give a fixed range. With
        // bottom at 600, an end at 1000 unscrolled or at 900 after scrolling 100 both give 460.
        // The 60 leaves room for the message below the tiles.
        maxScroll_ = std::max(0.0f, contentEnd + scroll_ + 60.0f - bottom);

        // Painted after the tiles, to cover rows that have scrolled up past kGridTop.
        canvas.Fill({0, kTitleBarHeight, HostCanvas::kUnitsWide, kGridTop - kTitleBarHeight}, palette::kBackground);
        // The 2000 in the text repeats FolderListing::kMaxEntries; change them together.
        canvas.Label({10, kTitleBarHeight, HostCanvas::kUnitsWide - 20, kGridTop - kTitleBarHeight},
                     listing_.folder.string() + (listing_.cut ? "  (first 2000 shown)" : ""), 11, palette::kDim);
        DrawTitleBar(canvas);
        canvas.Button({HostCanvas::kUnitsWide - 72, 8, 64, 32}, "Up", [this] { Browse(listing_.folder.parent_path()); },
                      palette::kBackground);
        if (several_) DrawPickBar(canvas);
        DrawMessage(canvas);
    }

    void OnBack() override {
        screens_.Pop();
        if (onCancelled_) onCancelled_();
    }

    // Positive units move back towards the top. The upper limit is the one the latest Draw worked
    // out.
    void OnScroll(float units) override { scroll_ = std::clamp(scroll_ - units, 0.0f, maxScroll_); }

    void OnDrop(const DroppedFiles& files) override {
        if (files.photos.empty()) {
            Say(files.Refusal("Only photos can be dropped here"));
            return;
        }
        if (!several_) {
            Finish({files.photos.front()});
            return;
        }
        // Pick toggles, so a photo already chosen is skipped here; dropping it again would
        // otherwise remove it. False is passed because DroppedFiles::Sort has already decoded
        // these photos.
        for (const auto& photo : files.photos)
            if (std::find(picked_.begin(), picked_.end(), photo) == picked_.end()) Pick(photo, false);
        if (!files.refused.empty()) Say(files.refused.front());
    }

private:
    void Browse(const std::filesystem::path& folder) {
        // The parent of a relative path with a single part is empty, so "Up" does nothing there.
        if (folder.empty()) return;
        listing_ = FolderListing::Read(folder, kPhotoExtensions);
        scroll_ = 0;
        // A folder that failed to open is not remembered for the next gallery, though it stays in
        // the listing, so "Up" still leads out of it.
        if (listing_.error.empty()) screens_.choices().picturesFolder = folder;
    }

    void DrawPhoto(HostCanvas& canvas, const Box& box, const std::filesystem::path& photo) {
        ThumbnailShelf::Entry entry;
        const bool done = shelf_->Get(screens_.workers(), photo, entry);
        canvas.Fill(box, palette::kPanel);
        if (entry.picture) {
            canvas.Picture(box, *entry.picture);
        } else {
            canvas.Label(box, done ? "Cannot be read" : photo.filename().string(), 11, done ? palette::kWarning : palette::kDim,
                         TextAnchor::MiddleCenter);
        }
        const auto chosen = std::find(picked_.begin(), picked_.end(), photo);
        if (chosen != picked_.end()) {
            const float ring = 4;
            canvas.Fill({box.x, box.y, box.width, ring}, palette::kAccent);
            canvas.Fill({box.x, box.y + box.height - ring, box.width, ring}, palette::kAccent);
            canvas.Fill({box.x, box.y, ring, box.height}, palette::kAccent);
            canvas.Fill({box.x + box.width - ring, box.y, ring, box.height}, palette::kAccent);
            const Box badge{box.x + box.width - 30, box.y + 6, 24, 24};
            canvas.Fill(badge, palette::kAccent);
            // The badge is the photo's place in the order of choosing, from 1. After A, B and C,
            // removing A renumbers B to 1 and C to 2.
            canvas.Label(badge, std::to_string(chosen - picked_.begin() + 1), 13, palette::kText, TextAnchor::MiddleCenter);
        }
        // A tap is refused only once loading has finished and failed; a photo still loading can be
        // chosen.
        canvas.Region(box, [this, photo, done, failed = entry.failed] { Pick(photo, done && failed); }, photo.filename().string());
    }

    void DrawPickBar(HostCanvas& canvas) {
        const Box bar{0, canvas.unitsHigh() - kPickBarHeight, HostCanvas::kUnitsWide, kPickBarHeight};
        canvas.Fill(bar, palette::kPanel);
        // Gives the bar a region that does nothing, since tiles partly beneath it have registered
        // theirs over the same area.
        canvas.Region(bar, [] {});
        // The limit Pick applies is kSlideshowPhotoCount; the 6 here and in its message must
        // follow that constant.
        canvas.Label({12, bar.y, 180, bar.height}, std::to_string(picked_.size()) + " of 6 chosen", 14);
        canvas.Button({HostCanvas::kUnitsWide - 160, bar.y + 8, 152, 40}, "Use these photos", [this] { Confirm(); },
                      picked_.empty() ? palette::kDim : palette::kAccent);
    }

    void Pick(const std::filesystem::path& photo, bool unreadable) {
        if (unreadable) {
            Say("This photo cannot be read; choose another one");
            return;
        }
        if (!several_) {
            Finish({photo});
            return;
        }
        // Removal comes before the other tests, so a full selection can still be changed. The
        // question mark is looked for in the whole path, so one in a folder's name refuses the
        // photo too.
        if (const auto chosen = std::find(picked_.begin(), picked_.end(), photo); chosen != picked_.end()) {
            picked_.erase(chosen);
        } else if (photo.string().find('?') != std::string::npos) {
            // The slideshow's photos travel as one text separated by question marks.
            Say("A photo whose name has a ? cannot be in a slideshow");
        } else if (picked_.size() == kSlideshowPhotoCount) {
            Say("A slideshow has 6 photos at most");
        } else {
            picked_.push_back(photo);
        }
    }

    // The button stays active with nothing chosen, only dimmed, and this message answers the tap.
    void Confirm() {
        if (picked_.empty()) {
            Say("Choose at least one photo");
            return;
        }
        Finish(picked_);
    }

    // Pops before reporting, as OnBack does. Unlike onCancelled_, onPicked_ is called without a
    // test, so it must hold a function.
    void Finish(std::vector<std::filesystem::path> photos) {
        screens_.Pop();
        onPicked_(std::move(photos));
    }

    const bool several_;
    std::function<void(std::vector<std::filesystem::path>)> onPicked_;
    std::function<void()> onCancelled_;
    FolderListing listing_;
    // In the order chosen, which is the order onPicked_ receives.
    std::vector<std::filesystem::path> picked_;
    std::shared_ptr<ThumbnailShelf> shelf_ = ThumbnailShelf::Make();
    float scroll_ = 0;
    // Set by Draw; while it is 0 the grid cannot scroll.
    float maxScroll_ = 0;
};

}  // namespace

// Drops paths with a question mark before cutting to the limit, so they use up no place: with a
// limit of 6, eight photos of which one has a ? give the first six of the other seven, in their
// order.
std::vector<std::filesystem::path> SlideshowPhotos(std::vector<std::filesystem::path> photos) {
    std::erase_if(photos, [](const std::filesystem::path& photo) { return photo.string().find('?') != std::string::npos; });
    if (photos.size() > kSlideshowPhotoCount) photos.resize(kSlideshowPhotoCount);
    return photos;
}

std::unique_ptr<HostScreen> MakeGalleryScreen(HostScreens& screens, bool several,
                                              std::function<void(std::vector<std::filesystem::path>)> onPicked,
                                              std::function<void()> onCancelled) {
    return std::make_unique<GalleryScreen>(screens, several, std::move(onPicked), std::move(onCancelled));
}

}  // namespace pulsereel
