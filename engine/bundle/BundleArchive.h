#pragma once
// A bundle read into memory and validated: every entry inflated and checked
// against the caps, the manifest parsed, every path it names present, every
// texture's size within bounds and no entry the manifest does not name. Once
// built it never changes, so worker threads may read it freely.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/BundleLimits.h"
#include "engine/bundle/BundleManifest.h"

namespace pulsereel {

/// One asset handed out of a bundle; the bytes are a copy the caller owns.
struct BundleEntry {
    std::string name;   ///< object name from the manifest
    std::string path;   ///< entry path inside the archive
    std::string bytes;  ///< entry contents, uninterpreted
};

class BundleArchive {
public:
    /// Reads a zip archive held in memory. On failure returns null and says why
    /// in `error`. Stops early (with an error) when `stop` is requested.
    static std::shared_ptr<const BundleArchive> Read(std::string_view archiveBytes, std::string& error,
                                                     const BundleLimits& limits = {},
                                                     std::stop_token stop = {});
    /// Reads a regular file (no pipes or devices) of at most `maxTotalBytes`.
    static std::shared_ptr<const BundleArchive> ReadFile(const std::filesystem::path& path,
                                                         std::string& error,
                                                         const BundleLimits& limits = {},
                                                         std::stop_token stop = {});

    const BundleManifest& Manifest() const { return manifest_; }
    /// The bytes stored under an entry path, or null.
    const std::string* Entry(std::string_view path) const;
    /// The named prefab, or none when the manifest has no prefab of that name.
    std::optional<BundleEntry> Prefab(std::string_view name) const;
    /// Every material, in the manifest's order.
    std::vector<BundleEntry> Materials() const;

private:
    BundleArchive(BundleManifest manifest, std::map<std::string, std::string, std::less<>> entries);
    BundleEntry CopyOut(const BundleItem& item) const;

    BundleManifest manifest_;
    std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace pulsereel
