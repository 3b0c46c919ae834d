#pragma once
// The desktop host's template store client. It fetches the store's catalogue
// and its pictures and answers the editor with the catalogue message; on
// `DownloadTheme` it downloads the template's sealed bundle (progress shown to
// the user, resumed after a cut, capped, timed out), checks its signature and
// keeps it in the user's data folder; on `getPrtclPth` it decrypts it into a
// private cache and answers `LoadAssetBundle` with the file. It remembers what it
// downloaded and decrypted across runs. Nothing half-done reaches the module:
// a failure leaves no file under a final name, and the user is told why.
//
// Work runs on one thread of the store's own, in the order asked; answers go to
// the module as host messages.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/host/store/HttpTransfer.h"
#include "app/host/store/SealedBundle.h"
#include "app/host/store/StoreCatalogue.h"

namespace pulsereel::store {

struct StoreSettings {
    std::string address;                   ///< the store's root URL, ending in '/'; empty: no store
    std::string publicKey;                 ///< the store's Ed25519 public key, hex
    std::filesystem::path contentKeyFile;  ///< file holding the store's content key, hex
    std::filesystem::path dataFolder;      ///< the user's data folder; the store keeps "store/" in it
    std::uintmax_t maxBundleBytes = 64u << 20;  ///< larger bundles are refused (ours are a few MB)
    std::uintmax_t maxPictureBytes = 4u << 20;  ///< thumbnails and icons
    long connectSeconds = 10;              ///< to reach the server
    long stallSeconds = 15;                ///< with no byte arriving
};

/// How the store reaches the module and the user.
struct StoreOutlets {
    /// A host message to the module (object, operation, argument); from the store's thread.
    std::function<void(const std::string&, const std::string&, const std::string&)> send;
    /// A line for the user (the screen's toast); from the store's thread.
    std::function<void(const std::string&)> tell;
};

class TemplateStore {
public:
    static constexpr const char* kIngestObject = "LoadJsonData";
    static constexpr const char* kBrowserObject = "CategoryManagement";

    TemplateStore(StoreSettings settings, StoreOutlets outlets);
    ~TemplateStore();
    TemplateStore(const TemplateStore&) = delete;
    TemplateStore& operator=(const TemplateStore&) = delete;

    /// Fetches the catalogue and its pictures (the last good copy stays when that fails);
    /// `done` gets what the user is told when it failed (empty: fetched), on the store's thread.
    void RefreshCatalogue(std::function<void(const std::string& failure)> done = {});
    /// Sends the catalogue message once the catalogue is there.
    void SendCatalogue();
    /// The module's `DownloadTheme` for template `id`.
    void DownloadTheme(const std::string& id);
    /// The module's `getPrtclPth`: a bundle location followed by "?0" or "?1".
    void GetParticlePath(const std::string& taggedLocation);
    /// The module's `removePrtclTag`: the template is new no more.
    void RemoveNewTag(const std::string& id);
    /// Downloads, verifies and decrypts template `id` for the host's own store screen, so
    /// the editor lists it as installed: `progress` gets bytes done and total, `done` what the
    /// user is told when it failed (empty: installed); both on the store's thread, and
    /// neither toasted to the module.
    void Install(const std::string& id, TransferProgress progress, std::function<void(const std::string& failure)> done);
    /// Waits until every job asked so far has run (tests and the scripted host).
    void WaitIdle();

    /// The catalogue message for the current catalogue (empty catalogue: no categories).
    std::string CatalogueMessage() const;
    /// The catalogue as last fetched (or kept from the last run).
    StoreCatalogue catalogue() const;
    /// The template's current bundle is on the device, decrypted: the editor opens it without a download.
    bool IsInstalled(const StoreTemplate& entry) const;
    /// Where the template's thumbnail is kept once fetched.
    std::filesystem::path ThumbnailFile(const StoreTemplate& entry) const;
    /// Where template `id`'s files live.
    std::filesystem::path SealedFile(const std::string& id) const;
    std::filesystem::path DecryptedFile(const std::string& id) const;

private:
    struct Remembered {
        std::string bundle;  ///< the catalogue's bundle path the files came from
        bool seen = false;   ///< loaded once: no longer badged as new
    };

    void Post(std::function<void()> job);
    void Run();
    /// Logs and tells the user; returns what they were told.
    std::string Fail(const std::string& what, const std::string& reason);
    /// Empty when the keys are read; else what the user was told.
    std::string LoadKeys();
    /// Empty when fetched; else what the user was told.
    std::string FetchCatalogue();
    void FetchPictures();
    /// The sealed bundle on disk, verified; downloads it when missing.
    /// `observer` also sees the download's progress.
    std::string EnsureSealed(const StoreTemplate& entry, const TransferProgress& observer);
    /// The decrypted bundle in the cache; empty with `error` set when it cannot be made.
    std::filesystem::path EnsureDecrypted(const StoreTemplate& entry, std::string& error, const TransferProgress& observer = {});
    /// The listed template of that id and its category's name.
    std::optional<std::pair<StoreTemplate, std::string>> FindById(const std::string& id) const;
    std::optional<StoreTemplate> FindByLocation(const std::string& location) const;
    std::string Location(const StoreTemplate& entry) const;
    std::string MessageFor(const StoreCatalogue& catalogue) const;
    void LoadMemory();
    void SaveMemory();
    std::filesystem::path Folder(const char* name) const;
    std::filesystem::path PictureFile(const std::string& key, const std::string& path) const;
    TransferLimits Limits(std::uintmax_t maxBytes) const;

    const StoreSettings settings_;
    const StoreOutlets outlets_;
    SignPublicKey publicKey_{};
    ContentKey contentKey_{};
    bool keysLoaded_ = false;

    mutable std::mutex mutex_;  // guards what follows, shared with the caller's thread
    StoreCatalogue catalogue_;
    std::map<std::string, Remembered> memory_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::thread worker_;
};

}  // namespace pulsereel::store
