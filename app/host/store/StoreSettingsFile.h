#pragma once
// The user's template store setting: "store.json" in the app's data folder names
// the store's address, its public key and the file with its content key, e.g.
//
//   {"address": "https://templates.example.org/store/",
//    "publicKey": "3b6a27bc...", "contentKeyFile": "/home/me/.config/pulsereel/content.key"}
//
// Without that file there is no store (no downloaded templates).

#include <filesystem>
#include <optional>

#include "app/host/store/TemplateStore.h"

namespace pulsereel::store {

/// The settings `dataFolder`/store.json gives, the downloads kept in `dataFolder`;
/// none when there is no such file or it is not a store setting (said in the log).
std::optional<StoreSettings> StoreSettingsIn(const std::filesystem::path& dataFolder);

}  // namespace pulsereel::store
