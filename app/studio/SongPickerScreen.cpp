/*
 * Lists a folder's songs and hands the chosen one to a callback. Browse reads a folder into
 * listing_, Draw lays out the rows from it, and visible songs get their title and length from a
 * SongFactShelf that workers fill in the background. A row shows the file name until its facts
 * arrive on a later Draw. A click on a song, the built-in song and a dropped file all end in
 * Choose, which refuses a song whose facts carry an error.
 */
#include "app/studio/SongPickerScreen.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "app/studio/FolderListing.h"
#include "app/studio/HostScreens.h"
#include "app/studio/SongFacts.h"

namespace pulsereel {
namespace {

constexpr float kSongRowHeight = 52.0f;
constexpr float kListTop = kTitleBarHeight + 28.0f;

/// Song facts by file, filled by the file workers; outlives the screen while jobs run.
class SongFactShelf {
public:
    /// Asks for the facts once; true with them when they are read.
    bool Get(WorkerPool& workers, const std::filesystem::path& file, SongFacts& facts, const std::shared_ptr<SongFactShelf>& self) {
        std::lock_guard lock(mutex_);
        if (const auto found = done_.find(file); found != done_.end()) {
            facts = found->second;
            return true;
        }
        // Draw asks again on every frame; insert reports true just the first time, so one job is
        // posted per file. ReadSongFacts finishes before Put takes the lock, so reading a slow
        // file does not block Draw.
        if (asked_.insert(file).second) workers.Post([self, file] { self->Put(file, ReadSongFacts(file)); });
        return false;
    }
    void Put(const std::filesystem::path& file, SongFacts facts) {
        std::lock_guard lock(mutex_);
        done_[file] = std::move(facts);
    }

private:
    std::mutex mutex_;
    // Files stay in here after their facts arrive, which keeps them from being posted again.
    std::set<std::filesystem::path> asked_;
    std::map<std::filesystem::path, SongFacts> done_;
};

class SongPickerScreen final : public HostScreen {
public:
    SongPickerScreen(HostScreens& screens, std::function<void(std::filesystem::path)> onPicked)
        : HostScreen(screens), onPicked_(std::move(onPicked)) {
        // Continues in the folder last browsed, or starts in the one from the settings.
        const std::filesystem::path& last = screens.choices().musicFolder;
        Browse(last.empty() ? screens.settings().musicFolder : last);
    }

    std::string title() const override { return "Choose a song"; }

    void Draw(HostCanvas& canvas) override {
        float y = kListTop - scroll_;
        // Hands out the next row's box and moves y on by 52 units; the box is 48 high, which
        // leaves a gap of 4.
        const auto row = [&] {
            const Box box{8, y, HostCanvas::kUnitsWide - 16, kSongRowHeight - 4};
            y += kSongRowHeight;
            return box;
        };
        const Box builtIn = row();
        canvas.Fill(builtIn, palette::kPanel);
        canvas.Fill({builtIn.x, builtIn.y, 4, builtIn.height}, palette::kAccent);
        canvas.Label({builtIn.x + 14, builtIn.y, builtIn.width - 20, builtIn.height}, "Built-in song", 14);
        canvas.Region(builtIn, [this] { Choose(screens_.settings().builtInSong); }, "Built-in song");
        for (const auto& folder : listing_.folders) {
            const Box box = row();
            canvas.Fill(box, palette::kPanel);
            canvas.Label({box.x + 14, box.y, box.width - 20, box.height}, folder.filename().string() + "  /", 14, palette::kDim);
            // The folder is captured by value because Browse replaces listing_, the list it came
            // from.
            canvas.Region(box, [this, folder] { Browse(folder); }, folder.filename().string());
        }
        const float bottom = canvas.unitsHigh();
        for (const auto& song : listing_.files) {
            const Box box = row();
            // Skipped after row() has moved y, so the layout and the scroll range still count the
            // row. Songs out of view are not asked for, so a large folder is read as the user
            // scrolls.
            if (box.y + box.height < kListTop || box.y > bottom) continue;
            SongFacts facts;
            const bool read = shelf_->Get(screens_.workers(), song, facts, shelf_);
            canvas.Fill(box, palette::kPanel);
            canvas.Label({box.x + 14, box.y + 4, box.width - 20, 24}, read ? facts.title : song.stem().string(), 14);
            std::string detail = !read ? "…" : !facts.error.empty() ? "cannot be read" : facts.artist;
            // Joins artist and length as "artist  ·  3:07"; without an artist the length stands
            // alone, and a length of 0 is left out.
            if (read && facts.error.empty() && facts.seconds > 0)
                detail += (detail.empty() ? "" : "  ·  ") + MinutesAndSeconds(facts.seconds);
            canvas.Label({box.x + 14, box.y + 26, box.width - 20, 18}, detail, 11,
                         read && !facts.error.empty() ? palette::kWarning : palette::kDim);
            canvas.Region(box, [this, song] { Choose(song); }, song.filename().string());
        }
        if (!listing_.error.empty()) {
            canvas.Label({16, y, HostCanvas::kUnitsWide - 32, 60}, "This folder cannot be read: " + listing_.error, 13,
                         palette::kWarning, TextAnchor::MiddleCenter);
        } else if (listing_.files.empty()) {
            canvas.Label({16, y, HostCanvas::kUnitsWide - 32, 60}, "No songs in this folder", 14, palette::kDim, TextAnchor::MiddleCenter);
        }
        // Adding scroll_ gives the end of the content as if unscrolled, plus 60 units for the
        // message below the rows. With y at 900, scroll_ at 100 and a height of 800, the range is
        // 260.
        maxScroll_ = std::max(0.0f, y + scroll_ + 60.0f - bottom);

        // Painted after the rows to cover those scrolled up behind the folder line; the title bar
        // follows for the same reason.
        canvas.Fill({0, kTitleBarHeight, HostCanvas::kUnitsWide, kListTop - kTitleBarHeight}, palette::kBackground);
        canvas.Label({10, kTitleBarHeight, HostCanvas::kUnitsWide - 20, kListTop - kTitleBarHeight}, listing_.folder.string(), 11,
                     palette::kDim);
        DrawTitleBar(canvas);
        canvas.Button({HostCanvas::kUnitsWide - 72, 8, 64, 32}, "Up", [this] { Browse(listing_.folder.parent_path()); },
                      palette::kBackground);
        DrawMessage(canvas);
    }

    void OnBack() override { screens_.Pop(); }

    // Limited by the range the last Draw worked out.
    void OnScroll(float units) override { scroll_ = std::clamp(scroll_ - units, 0.0f, maxScroll_); }

    void OnDrop(const DroppedFiles& files) override {
        if (files.songs.empty()) Say(files.Refusal("Only songs can be dropped here"));
        else Choose(files.songs.front());
    }

private:
    void Browse(const std::filesystem::path& folder) {
        // Without a folder to go to, the present listing stays.
        if (folder.empty()) return;
        listing_ = FolderListing::Read(folder, kSongExtensions);
        scroll_ = 0;
        // A folder that cannot be read is shown with its error but not remembered, so the picker
        // does not open there next time.
        if (listing_.error.empty()) screens_.choices().musicFolder = folder;
    }

    void Choose(const std::filesystem::path& song) {
        SongFacts facts;
        // A click can come before the workers read the row; the check is quick.
        if (!shelf_->Get(screens_.workers(), song, facts, shelf_)) {
            // Reads on the calling thread. A worker may be reading the same file; both store facts
            // under the same key and the later Put replaces the earlier.
            facts = ReadSongFacts(song);
            shelf_->Put(song, facts);
        }
        // The picker stays open after a refusal, so another song can be chosen.
        if (!facts.error.empty()) {
            Say("This song cannot be played: " + facts.error);
            return;
        }
        screens_.Pop();
        onPicked_(song);
    }

    std::function<void(std::filesystem::path)> onPicked_;
    FolderListing listing_;
    std::shared_ptr<SongFactShelf> shelf_ = std::make_shared<SongFactShelf>();
    float scroll_ = 0;
    float maxScroll_ = 0;
};

}  // namespace

std::unique_ptr<HostScreen> MakeSongPickerScreen(HostScreens& screens, std::function<void(std::filesystem::path)> onPicked) {
    return std::make_unique<SongPickerScreen>(screens, std::move(onPicked));
}

}  // namespace pulsereel
