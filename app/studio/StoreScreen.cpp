/*
 * Shows the template catalogue as a scrolling grid and installs templates from it. The store
 * answers through callbacks that write into a shared StoreNews under its mutex; TakeNews copies
 * that into plain members at the start of a Draw, and the drawing code reads just those copies.
 * Refresh starts a fetch of the catalogue, and Download starts an install whose progress and
 * outcome come back the same way. When the news says something changed, the catalogue and the set
 * of installed ids are read again from the store.
 */
#include "app/studio/StoreScreen.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "app/host/store/TemplateStore.h"
#include "app/studio/HostScreens.h"
#include "app/studio/ThumbnailShelf.h"

namespace pulsereel {
namespace {

constexpr int kStoreColumns = 2;
constexpr float kStoreGap = 8.0f;
// Two columns have three gaps, at both edges and between them: on a canvas 360 units wide, (360 -
// 24) / 2 gives tiles of 168.
constexpr float kStoreTileWidth = (HostCanvas::kUnitsWide - kStoreGap * (kStoreColumns + 1)) / kStoreColumns;
constexpr float kStoreThumbHeight = 120.0f;
// The 88 units below the picture hold the name, the category and a 32-unit button that ends 8
// units above the tile's edge.
constexpr float kStoreTileHeight = kStoreThumbHeight + 88.0f;
constexpr float kStoreGridTop = kTitleBarHeight + 36.0f;

/// What the store's thread reports to the screen; outlives the screen while its jobs run.
struct StoreNews {
    std::mutex mutex;
    bool refreshed = false;           ///< the first fetch has ended (the pictures are on disk)
    std::string refreshFailure;       ///< why it failed; empty: fetched
    // An id is in here from the click on Download until the install ends, whether it worked or
    // failed.
    std::map<std::string, double> downloading;  ///< template id: fraction done, while it downloads
    std::vector<std::string> toSay;   ///< outcomes not yet said on the screen
    // Starts true so that the first Draw shows what the store already holds, before the fetch has
    // ended.
    bool changed = true;              ///< the catalogue or what is installed may differ from what is shown
};

class StoreScreen final : public HostScreen {
public:
    // The store can be null when none is set up; Refresh then does nothing and Draw explains it.
    explicit StoreScreen(HostScreens& screens) : HostScreen(screens), store_(screens.templateStore()) { Refresh(); }

    std::string title() const override { return "Template store"; }

    void Draw(HostCanvas& canvas) override {
        TakeNews();
        if (store_ == nullptr) {
            canvas.Label({24, kStoreGridTop, HostCanvas::kUnitsWide - 48, 120},
                         "No template store is set up: its address and key go in the studio's settings", 14, palette::kWarning,
                         TextAnchor::MiddleCenter);
        } else {
            DrawGrid(canvas);
        }
        DrawStatus(canvas);
        DrawTitleBar(canvas);
        DrawMessage(canvas);
    }

    void OnBack() override {
        // The editor may already hold the catalogue: it hears what was installed on this visit.
        if (installedHere_ && store_ != nullptr) store_->SendCatalogue();
        screens_.Pop();
    }

    void OnScroll(float units) override { scroll_ = std::clamp(scroll_ - units, 0.0f, maxScroll_); }

private:
    // Used on opening and by the Try again button. The flags are reset before the request goes
    // out, otherwise a quick answer could be overwritten and the screen would go on saying that it
    // is reaching the store.
    void Refresh() {
        if (store_ == nullptr) return;
        {
            std::lock_guard lock(news_->mutex);
            news_->refreshed = false;
            news_->refreshFailure.clear();
        }
        // The lock is released by now: the callback takes the same mutex, which is not recursive,
        // and would deadlock if it were called from inside this call. It holds a share of the news
        // and not this, so it may arrive after the screen has closed.
        store_->RefreshCatalogue([news = news_](const std::string& failure) {
            std::lock_guard lock(news->mutex);
            news->refreshed = true;
            news->refreshFailure = failure;
            news->changed = true;
        });
    }

    void TakeNews() {
        std::vector<std::string> toSay;
        bool changed = false;
        {
            // Held just for copying; the messages and the store queries below run without it, so
            // the callbacks are not kept waiting.
            std::lock_guard lock(news_->mutex);
            refreshed_ = news_->refreshed;
            refreshFailure_ = news_->refreshFailure;
            downloading_ = news_->downloading;
            toSay.swap(news_->toSay);
            // Cleared before the catalogue is read, so a change that arrives during the reading
            // raises the flag again and is picked up by the next Draw.
            changed = std::exchange(news_->changed, false);
        }
        for (std::string& text : toSay) Say(std::move(text));
        // Going through the whole catalogue and asking the store about every entry is saved for
        // frames where something changed.
        if (!changed || store_ == nullptr) return;
        catalogue_ = store_->catalogue();
        installed_.clear();
        for (const store::StoreCategory& category : catalogue_.categories)
            for (const store::StoreTemplate& entry : category.templates)
                if (store_->IsInstalled(entry)) installed_.insert(entry.id);
    }

    void DrawStatus(HostCanvas& canvas) {
        // Drawn after the grid to cover tiles that have scrolled up behind the status line.
        canvas.Fill({0, kTitleBarHeight, HostCanvas::kUnitsWide, kStoreGridTop - kTitleBarHeight}, palette::kBackground);
        if (store_ == nullptr) return;
        const Box line{10, kTitleBarHeight, HostCanvas::kUnitsWide - 100, kStoreGridTop - kTitleBarHeight};
        if (!refreshed_) {
            canvas.Label(line, "Reaching the template store…", 12, palette::kDim);
        } else if (!refreshFailure_.empty()) {
            // After a failed fetch the catalogue may still hold an earlier list; the grid goes on
            // showing it and the text says so.
            canvas.Label(line, catalogue_.categories.empty() ? "The template store cannot be reached"
                                                             : "Cannot reach the store: its last list",
                         12, palette::kWarning);
            canvas.Button({HostCanvas::kUnitsWide - 86, kTitleBarHeight + 4, 78, 28}, "Try again", [this] { Refresh(); },
                          palette::kPanel);
        } else {
            canvas.Label(line, std::to_string(installed_.size()) + " of " + std::to_string(TemplateCount()) + " installed", 12,
                         palette::kDim);
        }
    }

    // Fills the grid row by row, letting categories run on without a break between them, and works
    // out the scroll range for OnScroll.
    void DrawGrid(HostCanvas& canvas) {
        float y = kStoreGridTop - scroll_;
        int column = 0;
        for (const store::StoreCategory& category : catalogue_.categories) {
            for (const store::StoreTemplate& entry : category.templates) {
                const Box tile{kStoreGap + static_cast<float>(column) * (kStoreTileWidth + kStoreGap), y, kStoreTileWidth,
                               kStoreTileHeight};
                // Partly visible tiles are drawn. Skipped ones still take their place in the
                // layout, but no thumbnail is asked for.
                if (tile.y + tile.height > kStoreGridTop && tile.y < canvas.unitsHigh()) DrawTile(canvas, tile, category, entry);
                if (++column == kStoreColumns) {
                    column = 0;
                    y += kStoreTileHeight + kStoreGap;
                }
            }
        }
        // A last row that is not full has not moved y yet, so its height is added here. Five
        // templates make two full rows and one started, three times 216 units in all.
        const float contentEnd = y + (column > 0 ? kStoreTileHeight + kStoreGap : 0.0f);
        if (refreshed_ && catalogue_.categories.empty())
            canvas.Label({16, kStoreGridTop, HostCanvas::kUnitsWide - 32, 80},
                         refreshFailure_.empty() ? "The store lists no templates" : refreshFailure_, 13,
                         refreshFailure_.empty() ? palette::kDim : palette::kWarning, TextAnchor::MiddleCenter);
        // Adding scroll_ cancels the offset that y started with, so the range does not depend on
        // how far the grid is scrolled now.
        maxScroll_ = std::max(0.0f, contentEnd + scroll_ - canvas.unitsHigh());
    }

    void DrawTile(HostCanvas& canvas, const Box& tile, const store::StoreCategory& category, const store::StoreTemplate& entry) {
        canvas.Fill(tile, palette::kPanel);
        const Box thumb{tile.x, tile.y, tile.width, kStoreThumbHeight};
        ThumbnailShelf::Entry picture;
        // The pictures are fetched with the catalogue: asked for before, they would be missing.
        const bool done = refreshed_ && shelf_->Get(screens_.workers(), store_->ThumbnailFile(entry), picture);
        // Without a picture, done tells the two cases apart: the shelf has answered and there is
        // none, or the answer is still to come.
        if (picture.picture) {
            canvas.Picture(thumb, *picture.picture);
        } else {
            canvas.Fill(thumb, palette::kBackground);
            canvas.Label(thumb, done ? "No picture" : "…", 11, palette::kDim, TextAnchor::MiddleCenter);
        }
        canvas.Label({tile.x + 8, tile.y + kStoreThumbHeight + 4, tile.width - 16, 22}, entry.name, 14);
        canvas.Label({tile.x + 8, tile.y + kStoreThumbHeight + 24, tile.width - 16, 18}, category.name, 11, palette::kDim);

        const Box action{tile.x + 8, tile.y + kStoreTileHeight - 40, tile.width - 16, 32};
        // Installed is tested first, so it wins over a download still listed for the same id.
        if (installed_.contains(entry.id)) {
            canvas.Fill(action, palette::kBackground);
            canvas.Label(action, "✓ Installed", 13, palette::kText, TextAnchor::MiddleCenter);
            canvas.Region(action, [] {}, "Installed " + entry.name);
        } else if (const auto progress = downloading_.find(entry.id); progress != downloading_.end()) {
            canvas.Fill(action, palette::kBackground);
            canvas.Fill({action.x, action.y, action.width * static_cast<float>(progress->second), action.height}, palette::kAccent);
            // Cut to whole percent, so 0.457 shows 45%. Below one percent the tile says Waiting…,
            // which also covers a download that has not reported progress yet.
            const int percent = static_cast<int>(progress->second * 100);
            canvas.Label(action, percent > 0 ? "Downloading " + std::to_string(percent) + "%" : "Waiting…", 12, palette::kText,
                         TextAnchor::MiddleCenter);
        } else {
            // The entry is copied into the action because TakeNews replaces catalogue_, which the
            // reference points into.
            const auto download = [this, entry] { Download(entry); };
            canvas.Button(action, "Download", download);
            canvas.Region(action, download, "Download " + entry.name);
        }
    }

    void Download(const store::StoreTemplate& entry) {
        const std::string& id = entry.id;
        {
            std::lock_guard lock(news_->mutex);
            // Entered before Install is called. The other way round, an install that ended at once
            // would erase the id first, and this line would then leave the tile waiting for good.
            news_->downloading[id] = 0;
        }
        store_->Install(
            id,
            [news = news_, id](std::uintmax_t done, std::uintmax_t total) {
                // With no known total there is nothing to divide by; the fraction stays where it
                // was.
                if (total == 0) return;
                std::lock_guard lock(news->mutex);
                news->downloading[id] = static_cast<double>(done) / static_cast<double>(total);
            },
            [news = news_, id, name = entry.name](const std::string& failure) {
                std::lock_guard lock(news->mutex);
                // After a failure the id is neither downloading nor installed, so the tile offers
                // Download again.
                news->downloading.erase(id);
                news->toSay.push_back(failure.empty() ? name + " is installed: the editor lists it" : failure);
                news->changed = true;
            });
        // Set when the install is asked for, not when it ends, so leaving in the middle of a
        // download sends the catalogue too.
        installedHere_ = true;
    }

    std::size_t TemplateCount() const {
        std::size_t count = 0;
        for (const store::StoreCategory& category : catalogue_.categories) count += category.templates.size();
        return count;
    }

    store::TemplateStore* const store_;
    std::shared_ptr<StoreNews> news_ = std::make_shared<StoreNews>();
    std::shared_ptr<ThumbnailShelf> shelf_ = ThumbnailShelf::Make();
    store::StoreCatalogue catalogue_;
    std::set<std::string> installed_;
    // This and the two fields below are copies from the last TakeNews, so the drawing code needs
    // no lock to read them.
    std::map<std::string, double> downloading_;
    bool refreshed_ = false;
    std::string refreshFailure_;
    bool installedHere_ = false;
    float scroll_ = 0;
    float maxScroll_ = 0;
};

}  // namespace

std::unique_ptr<HostScreen> MakeStoreScreen(HostScreens& screens) { return std::make_unique<StoreScreen>(screens); }

}  // namespace pulsereel
