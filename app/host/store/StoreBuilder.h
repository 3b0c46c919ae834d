#pragma once
// Builds a store tree that any static web server can serve: catalogue.json, the
// pictures, and one sealed bundle per template, from plain bundles and the
// store's keys. The store tool and the tests build their stores with it.

#include <filesystem>
#include <string>
#include <vector>

#include "app/host/store/SealedBundle.h"
#include "app/host/store/StoreCatalogue.h"

namespace pulsereel::store {

struct StoreKeys {
    SignPublicKey publicKey{};
    SignSecretKey secretKey{};
    ContentKey contentKey{};
};

/// Reads the keys from `folder` (store.public, store.secret, content.key, hex), making
/// them when the folder holds none. Empty on success.
std::string LoadOrMakeKeys(const std::filesystem::path& folder, StoreKeys& keys);

struct SourceTemplate {
    StoreTemplate entry;                  ///< bundle and thumbnail: the paths the tree will use
    std::filesystem::path bundleFile;     ///< the plain bundle
    std::filesystem::path thumbnailFile;  ///< the picture
};

struct SourceCategory {
    std::string name;
    std::filesystem::path iconFile;
    std::vector<SourceTemplate> templates;
};

/// Writes the tree under `root`; returns the catalogue written, or throws with the reason.
StoreCatalogue BuildStoreTree(const std::vector<SourceCategory>& source, const StoreKeys& keys,
                              const std::filesystem::path& root);

}  // namespace pulsereel::store
