#pragma once
// The user's template store setting: the store's address, its public key and the
// file with its content key, e.g.
//
//   {"address": "https://templates.example.org/store/",
//    "publicKey": "3b6a27bc...", "contentKeyFile": "/home/me/.config/pulsereel/content.key"}
//
// kept in the studio's settings file ("store"), or in "store.json" in the app's data
// folder as earlier versions kept it. Without one there is no store (no downloaded templates).

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/host/store/TemplateStore.h"

namespace pulsereel::store {

/// The settings a JSON object as above gives, the downloads kept in `dataFolder`;
/// none when it is not a store setting.
std::optional<StoreSettings> StoreSettingsFrom(const nlohmann::json& object, const std::filesystem::path& dataFolder);
/// The object StoreSettingsFrom reads back.
nlohmann::json StoreSettingsJson(const StoreSettings& settings);
/// The settings `dataFolder`/store.json gives; none when there is no such file or it
/// is not a store setting (said in the log).
std::optional<StoreSettings> StoreSettingsIn(const std::filesystem::path& dataFolder);

}  // namespace pulsereel::store
