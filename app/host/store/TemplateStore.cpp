/*
 * Brings the store's catalogue, pictures and sealed bundles into the data folder, decrypts bundles
 * when they are needed, and tells the module through the outlets where things lie. Requests are
 * posted as jobs to one worker thread, which runs them in the order asked, so two downloads never
 * overlap. `mutex_` guards the job list, the catalogue and the download memory, and is let go
 * during transfers. A bundle moves from ".part" through VerifySeal to ".sealed", then through
 * OpenSeal to ".bundle"; the memory, kept in downloads.json, records which version of each id was
 * fetched.
 */
#include "app/host/store/TemplateStore.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "app/host/store/StoreFiles.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/media/FileBytes.h"

namespace pulsereel::store {
namespace {

using Json = nlohmann::json;

constexpr const char* kCatalogueName = "catalogue.json";
constexpr const char* kMemoryName = "downloads.json";

// A file that cannot be read counts as empty, so a missing one, as on a first start, is no error
// of its own.
std::string TextOfFile(const std::filesystem::path& path) {
    FileBytes file = ReadFileBytes(path);
    return file.error.empty() ? std::string(file.bytes.begin(), file.bytes.end()) : std::string();
}

bool IsFile(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

/// Splits the module's tagged location into the location and its tag ('0' or '1').
bool SplitTag(const std::string& tagged, std::string& location, char& tag) {
    // "x?0" splits into "x" and '0'. The outputs are written even when the tag turns out to be
    // neither '0' nor '1', so they count only when this returns true.
    if (tagged.size() < 2 || tagged[tagged.size() - 2] != '?') return false;
    tag = tagged.back();
    location = tagged.substr(0, tagged.size() - 2);
    return tag == '0' || tag == '1';
}

}  // namespace

TemplateStore::TemplateStore(StoreSettings settings, StoreOutlets outlets)
    : settings_(std::move(settings)), outlets_(std::move(outlets)) {
    // Memory and catalogue are filled without the lock, which works because the worker thread
    // starts last.
    LoadMemory();
    // The last good catalogue serves until the store answers (or when it cannot).
    if (ParsedCatalogue kept = ParseStoreCatalogue(TextOfFile(Folder("") / kCatalogueName)); kept.error.empty()) {
        catalogue_ = std::move(kept.catalogue);
    }
    worker_ = std::thread([this] { Run(); });
}

TemplateStore::~TemplateStore() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    // Waits for the jobs still listed. They use this object and the outlets, so whatever the
    // outlets refer to must last until here.
    worker_.join();
}

// ---- the job thread -------------------------------------------------------------

void TemplateStore::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void TemplateStore::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // What was asked is done before the store closes (a download in progress ends by its timeouts).
        if (jobs_.empty()) return;
        // The job is moved out under the lock but run without it, because jobs take the lock
        // themselves and may spend long on a transfer. `busy_` covers the time when the job has
        // left the list but is not finished, which WaitIdle would otherwise take for idle.
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

// Not to be called from inside a job: `busy_` stays set until that job returns, so it would wait
// for itself.
void TemplateStore::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

// Logs and tells the failure, then returns the same text, so a job can hand it to its `done` or
// drop it.
std::string TemplateStore::Fail(const std::string& what, const std::string& reason) {
    std::string told = what + ": " + reason;
    Log::Warning("Template store: " + told);
    if (outlets_.tell) outlets_.tell(told);
    return told;
}

// ---- keys, folders, memory ------------------------------------------------------

std::string TemplateStore::LoadKeys() {
    // Called from jobs only, so the keys need no lock. A failure is not remembered: a content key
    // file put in place later is read on the next request, without a restart.
    if (keysLoaded_) return {};
    if (!KeyFromHex(settings_.publicKey, publicKey_)) return Fail("Template store unusable", "the store's public key setting is not a key");
    std::string content = TextOfFile(settings_.contentKeyFile);
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r' || content.back() == ' ')) content.pop_back();
    if (!KeyFromHex(content, contentKey_)) return Fail("Template store unusable", settings_.contentKeyFile.string() + " holds no content key");
    keysLoaded_ = true;
    return {};
}

// An empty name gives the "store" folder itself, where the catalogue and the download memory lie.
std::filesystem::path TemplateStore::Folder(const char* name) const { return settings_.dataFolder / "store" / name; }

// An id can stand as a file name because ParseStoreCatalogue lets only decimal numbers through:
// "101" rests in "bundles/101.sealed".
std::filesystem::path TemplateStore::SealedFile(const std::string& id) const { return Folder("bundles") / (id + ".sealed"); }

std::filesystem::path TemplateStore::DecryptedFile(const std::string& id) const { return Folder("cache") / (id + ".bundle"); }

std::filesystem::path TemplateStore::PictureFile(const std::string& key, const std::string& path) const {
    // Takes just the extension from the store's path: id 101 with "thumbs/stars.png" is kept as
    // "pictures/101.png".
    return Folder("pictures") / (key + std::filesystem::path(path).extension().string());
}

TransferLimits TemplateStore::Limits(std::uintmax_t maxBytes) const {
    return {maxBytes, settings_.connectSeconds, settings_.stallSeconds};
}

void TemplateStore::LoadMemory() {
    const JsonParseResult parsed = ParseJson(TextOfFile(Folder("") / kMemoryName));
    // Lost memory is no failure: the store acts as if nothing had been downloaded, and
    // EnsureSealed fetches again when asked.
    if (!parsed.ok() || !parsed.value.is_object()) return;
    for (const auto& [id, entry] : parsed.value.items()) {
        if (!entry.is_object() || !entry.contains("bundle") || !entry["bundle"].is_string()) continue;
        memory_[id] = {entry["bundle"].get<std::string>(), entry.value("seen", false)};
    }
}

void TemplateStore::SaveMemory() {
    Json out = Json::object();
    {
        // The entries are copied under the lock and written after it, so nobody waits for the
        // disk. Callers let go of `mutex_` first, since it is taken here.
        std::lock_guard lock(mutex_);
        for (const auto& [id, entry] : memory_) out[id] = {{"bundle", entry.bundle}, {"seen", entry.seen}};
    }
    if (std::string error = WriteWhole(Folder("") / kMemoryName, out.dump(1)); !error.empty())
        Log::Warning("Template store: cannot remember the downloads: " + error);
}

// ---- the catalogue --------------------------------------------------------------

void TemplateStore::RefreshCatalogue(std::function<void(const std::string& failure)> done) {
    // With no address the answer comes at once, on the caller's thread and before this returns;
    // otherwise `done` runs on the worker thread.
    if (settings_.address.empty()) {
        if (done) done("No template store is set up: the settings name no store address");
        return;
    }
    Post([this, done = std::move(done)] {
        const std::string failure = FetchCatalogue();
        if (done) done(failure);
    });
}

std::string TemplateStore::FetchCatalogue() {
    // Done before any transfer, so a disk that cannot hold the store is told without reaching for
    // the server.
    for (const char* folder : {"", "pictures", "bundles", "cache"})
        if (std::string error = MakePrivateFolder(Folder(folder)); !error.empty()) return Fail("Template store unusable", error);
    const std::string url = settings_.address + kCatalogueName;
    const Fetched fetched = FetchDocument(url, Limits(kMaxJsonBytes));
    if (!fetched.error.empty()) return Fail("Cannot reach the template store", fetched.error);
    const std::string text(fetched.body.begin(), fetched.body.end());
    ParsedCatalogue parsed = ParseStoreCatalogue(text);
    if (!parsed.error.empty()) return Fail("The template store's catalogue is refused", parsed.error);
    // Written only after the checks, so the kept file stays the last good one for the next start.
    // If it cannot be kept, the new catalogue still serves this run.
    if (std::string error = WriteWhole(Folder("") / kCatalogueName, text); !error.empty())
        Log::Warning("Template store: cannot keep the catalogue: " + error);
    {
        std::lock_guard lock(mutex_);
        catalogue_ = std::move(parsed.catalogue);
    }
    // Called with the lock released, as it takes it again. A picture that fails is logged and does
    // not fail the refresh.
    FetchPictures();
    return {};
}

void TemplateStore::FetchPictures() {
    // Works on a copy, so the lock is not held while the pictures come in.
    StoreCatalogue catalogue;
    {
        std::lock_guard lock(mutex_);
        catalogue = catalogue_;
    }
    const auto fetch = [this](const std::string& path, const std::filesystem::path& file) {
        // A picture already on disk is not asked for again, so a refresh fetches new ones and
        // those that failed before.
        if (IsFile(file)) return;
        const Fetched picture = FetchDocument(settings_.address + path, Limits(settings_.maxPictureBytes));
        if (!picture.error.empty()) return Log::Warning("Template store: picture missing: " + picture.error);
        if (std::string error = WriteWhole(file, picture.body); !error.empty()) Log::Warning("Template store: " + error);
    };
    for (std::size_t c = 0; c < catalogue.categories.size(); ++c) {
        const StoreCategory& category = catalogue.categories[c];
        // MessageFor builds the icon's name from the same position; if the two differed, the
        // module would be sent a path with no file.
        fetch(category.icon, PictureFile("category-" + std::to_string(c), category.icon));
        for (const StoreTemplate& entry : category.templates) fetch(entry.thumbnail, PictureFile(entry.id, entry.thumbnail));
    }
}

void TemplateStore::SendCatalogue() {
    // Posted rather than sent at once, so a refresh asked for earlier is finished and its result
    // goes out.
    Post([this] {
        if (outlets_.send) outlets_.send(kIngestObject, "LoadJson", CatalogueMessage());
    });
}

// The module gets this string as "BundlePath" and gives it back to GetParticlePath, where
// FindByLocation compares it letter by letter.
std::string TemplateStore::Location(const StoreTemplate& entry) const { return settings_.address + entry.bundle; }

StoreCatalogue TemplateStore::catalogue() const {
    std::lock_guard lock(mutex_);
    return catalogue_;
}

std::filesystem::path TemplateStore::ThumbnailFile(const StoreTemplate& entry) const { return PictureFile(entry.id, entry.thumbnail); }

bool TemplateStore::IsInstalled(const StoreTemplate& entry) const {
    {
        std::lock_guard lock(mutex_);
        const auto remembered = memory_.find(entry.id);
        // The bundle's path serves as its version: once the catalogue lists another path for the
        // id, the files on disk no longer count. The decrypted file must be there too, so a
        // template that only has its sealed file is not installed yet.
        if (remembered == memory_.end() || remembered->second.bundle != entry.bundle) return false;
    }
    return IsFile(DecryptedFile(entry.id));
}

std::string TemplateStore::CatalogueMessage() const {
    StoreCatalogue catalogue;
    {
        std::lock_guard lock(mutex_);
        catalogue = catalogue_;
    }
    return MessageFor(catalogue);
}

std::string TemplateStore::MessageFor(const StoreCatalogue& catalogue) const {
    Json details = Json::array();
    // Held to the end, as the memory is read for every template. Callers therefore pass a
    // catalogue of their own and come without the lock.
    std::lock_guard lock(mutex_);
    for (std::size_t c = 0; c < catalogue.categories.size(); ++c) {
        const StoreCategory& category = catalogue.categories[c];
        Json entries = Json::array();
        for (const StoreTemplate& entry : category.templates) {
            const auto remembered = memory_.find(entry.id);
            // "NewFlag" is "0" for a template that is listed as new and not yet seen, and "1"
            // otherwise. One with no memory entry counts as not seen.
            const bool seen = remembered != memory_.end() && remembered->second.seen;
            Json info = {{"UniqueIDNo", entry.id},
                         {"BundlePath", Location(entry)},
                         {"ImgPath", PictureFile(entry.id, entry.thumbnail).string()},
                         {"ThemeName", entry.name},
                         {"prefbName", entry.prefab},
                         {"NewFlag", entry.isNew && !seen ? "0" : "1"}};
            // Named only once the file is there: the module loads a named file without asking.
            const bool current = remembered != memory_.end() && remembered->second.bundle == entry.bundle;
            if (current && IsFile(DecryptedFile(entry.id))) info["DecryptedBundlePath"] = DecryptedFile(entry.id).string();
            entries.push_back(std::move(info));
        }
        details.push_back({{"ParticleCatName", category.name},
                           {"ParticalCatImg", PictureFile("category-" + std::to_string(c), category.icon).string()},
                           {"ParticalInfo", std::move(entries)}});
    }
    return Json{{"name", "ParticalInfo"}, {"ParticalDetails", std::move(details)}}.dump();
}

// ---- downloads and decryption ---------------------------------------------------

std::string TemplateStore::EnsureSealed(const StoreTemplate& entry, const TransferProgress& observer) {
    // Leaves a verified sealed file of this version on disk, or returns the reason. LoadKeys must
    // have succeeded before, because the signature is checked against `publicKey_`.
    const std::filesystem::path sealed = SealedFile(entry.id);
    std::error_code ignored;
    {
        std::lock_guard lock(mutex_);
        const auto remembered = memory_.find(entry.id);
        // The memory is written only after a bundle was verified and renamed, so a match with the
        // file in place needs neither transfer nor check.
        if (remembered != memory_.end() && remembered->second.bundle == entry.bundle && IsFile(sealed)) return {};
    }
    // A new version (or files from nowhere we remember): start again.
    std::filesystem::remove(sealed, ignored);
    // The decrypted file has to go as well, since EnsureDecrypted takes whatever file it finds
    // under that name and would hand out the old version.
    std::filesystem::remove(DecryptedFile(entry.id), ignored);
    for (const char* folder : {"bundles", "cache"})
        if (std::string error = MakePrivateFolder(Folder(folder)); !error.empty()) return error;

    // Left in place when a transfer breaks off, so the next try resumes from its size. If the
    // joined bytes do not make a proper bundle, VerifySeal refuses them below and the file is
    // removed.
    std::filesystem::path partial = sealed;
    partial += ".part";
    int shownPercent = -1;
    auto lastShown = std::chrono::steady_clock::now();
    const TransferProgress progress = [&](std::uintmax_t done, std::uintmax_t total) {
        // A screen that shows the progress itself is not toasted over.
        if (observer) return observer(done, total);
        // Without a total there is no percentage, and the division below would be by zero.
        if (total == 0 || !outlets_.tell) return;
        const int percent = static_cast<int>(done * 100 / total);
        const auto now = std::chrono::steady_clock::now();
        // Tells once for each step of ten: after 40, the values 41 to 49 stay silent. Within 300
        // ms of the last message a step is put off, so 53 may be told in place of 50, while 100
        // does not wait. The starting -1 divides to 0, so nothing is told below 10.
        if (percent / 10 == shownPercent / 10 || (percent < 100 && now - lastShown < std::chrono::milliseconds(300))) return;
        shownPercent = percent;
        lastShown = now;
        outlets_.tell("Downloading " + entry.name + " " + std::to_string(percent) + "%");
    };
    const Downloaded downloaded = DownloadToFile(Location(entry), partial, Limits(settings_.maxBundleBytes), progress);
    if (!downloaded.error.empty())
        return downloaded.error + (downloaded.resumable ? " (the download resumes on the next try)" : "");

    FileBytes bytes = ReadFileBytes(partial);
    if (!bytes.error.empty()) return bytes.error;
    if (std::string error = VerifySeal(bytes.bytes, entry.id, publicKey_); !error.empty()) {
        // Kept, the bad bytes would be resumed from and refused again on each try.
        std::filesystem::remove(partial, ignored);
        return Location(entry) + ": " + error;
    }
    // Renaming comes after the check, so a download gets the ".sealed" name only once verified.
    // Here `ignored` is read after all: a failed rename must not be remembered as a download.
    std::filesystem::rename(partial, sealed, ignored);
    if (ignored) {
        std::filesystem::remove(partial, ignored);
        return sealed.string() + ": cannot be kept";
    }
    {
        std::lock_guard lock(mutex_);
        // Recorded last, so a stop before this point costs just another download. Only the path
        // changes: a template seen in an earlier version stays seen.
        memory_[entry.id].bundle = entry.bundle;
    }
    SaveMemory();
    return {};
}

std::filesystem::path TemplateStore::EnsureDecrypted(const StoreTemplate& entry, std::string& error,
                                                     const TransferProgress& observer) {
    // Runs even when a decrypted file exists, because it clears out files of another version; what
    // is found below then belongs to this entry.
    error = EnsureSealed(entry, observer);
    if (!error.empty()) return {};
    const std::filesystem::path decrypted = DecryptedFile(entry.id);
    if (IsFile(decrypted)) return decrypted;
    FileBytes sealed = ReadFileBytes(SealedFile(entry.id));
    if (!sealed.error.empty()) {
        error = sealed.error;
        return {};
    }
    // Checked again: the file rests on a disk others may write to.
    Opened opened = OpenSeal(sealed.bytes, entry.id, publicKey_, contentKey_);
    if (!opened.error.empty()) {
        std::error_code ignored;
        // With the sealed file gone, the next try downloads it again instead of meeting the same
        // bad one.
        std::filesystem::remove(SealedFile(entry.id), ignored);
        error = SealedFile(entry.id).string() + ": " + opened.error;
        return {};
    }
    // The final name appears only when the file is whole, which is why finding it there is enough
    // on a later call.
    error = WriteWhole(decrypted, opened.plain);
    return error.empty() ? decrypted : std::filesystem::path();
}

// Returns a copy, since the catalogue can be replaced once the lock is released.
std::optional<StoreTemplate> TemplateStore::FindByLocation(const std::string& location) const {
    std::lock_guard lock(mutex_);
    for (const StoreCategory& category : catalogue_.categories)
        for (const StoreTemplate& entry : category.templates)
            if (Location(entry) == location) return entry;
    return std::nullopt;
}

std::optional<std::pair<StoreTemplate, std::string>> TemplateStore::FindById(const std::string& id) const {
    std::lock_guard lock(mutex_);
    for (const StoreCategory& category : catalogue_.categories)
        for (const StoreTemplate& listed : category.templates)
            if (listed.id == id) return std::pair{listed, category.name};
    return std::nullopt;
}

void TemplateStore::DownloadTheme(const std::string& id) {
    Post([this, id] {
        // Looked up when the job runs, so a refresh posted earlier already counts.
        const auto found = FindById(id);
        if (!found) return void(Fail("Template " + id + " cannot be downloaded", "the store does not list it"));
        const auto& [entry, categoryName] = *found;
        // LoadKeys has already told its failure through Fail, so there is nothing to add.
        if (!LoadKeys().empty()) return;
        // Stops at the sealed file; decryption waits until the template is opened or installed.
        // The empty observer means progress goes out as messages through `tell`.
        if (std::string error = EnsureSealed(entry, {}); !error.empty())
            return void(Fail("Download of " + entry.name + " failed", error));
        if (outlets_.tell) outlets_.tell(entry.name + " is ready");
        // The module gets the same message form as for the full catalogue, cut down to one
        // category holding this template.
        StoreCatalogue one;
        one.categories.push_back({categoryName, "", {entry}});
        if (outlets_.send) outlets_.send(kIngestObject, "Loadndata_fromdownload", MessageFor(one));
    });
}

void TemplateStore::Install(const std::string& id, TransferProgress progress, std::function<void(const std::string& failure)> done) {
    // Goes further than DownloadTheme: it decrypts as well and reports to the caller's `progress`.
    // Every way out calls `done` once, on the worker thread, with an empty text for success.
    // `done` must be set, as it is called without a test.
    Post([this, id, progress = std::move(progress), done = std::move(done)] {
        const auto found = FindById(id);
        if (!found) return done(Fail("Template " + id + " cannot be downloaded", "the store does not list it"));
        const StoreTemplate& entry = found->first;
        if (std::string failure = LoadKeys(); !failure.empty()) return done(failure);
        std::string error;
        EnsureDecrypted(entry, error, progress);
        if (error.empty()) return done({});
        // Said on the screen that asked, not toasted later over the editor.
        const std::string failure = "Download of " + entry.name + " failed: " + error;
        Log::Warning("Template store: " + failure);
        done(failure);
    });
}

void TemplateStore::GetParticlePath(const std::string& taggedLocation) {
    Post([this, taggedLocation] {
        // The tag says who asked and so who gets the path: '0' the ingest object, '1' the browser
        // object.
        std::string location;
        char tag = 0;
        if (!SplitTag(taggedLocation, location, tag))
            return void(Fail("A template cannot be opened", "\"" + taggedLocation + "\" is not a tagged bundle location"));
        const std::optional<StoreTemplate> entry = FindByLocation(location);
        if (!entry) return void(Fail("A template cannot be opened", location + " is not in the store's catalogue"));
        if (!LoadKeys().empty()) return;
        std::string error;
        // Downloads first if need be, so opening a template that was never fetched works too, only
        // slower.
        const std::filesystem::path decrypted = EnsureDecrypted(*entry, error);
        if (!error.empty()) return void(Fail(entry->name + " cannot be opened", error));
        if (outlets_.send) outlets_.send(tag == '0' ? kIngestObject : kBrowserObject, "LoadAssetBundle", decrypted.string());
    });
}

void TemplateStore::RemoveNewTag(const std::string& id) {
    Post([this, id] {
        {
            std::lock_guard lock(mutex_);
            const auto remembered = memory_.find(id);
            // A template that was never downloaded has no entry and keeps its badge; one already
            // seen needs no new write.
            if (remembered == memory_.end() || remembered->second.seen) return;
            remembered->second.seen = true;
        }
        // Outside the block above, because SaveMemory takes the lock itself.
        SaveMemory();
    });
}

}  // namespace pulsereel::store
