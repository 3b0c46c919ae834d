#pragma once
// The studio's own settings, in the user's config folder
// ($XDG_CONFIG_HOME/pulsereel/settings.json, else ~/.config/pulsereel/settings.json):
// the template store, how the simulated ad network answers, and the folders the
// gallery and the song picker were last in, so the next start opens there.
//
//   {"store": {"address": "https://…/", "publicKey": "…", "contentKeyFile": "…"},
//    "ads": {"fill": true, "grantReward": true, "loadDelaySeconds": 0.5,
//            "interstitialShowSeconds": 3, "rewardedPlaySeconds": 5, "userClicksAd": false},
//    "picturesFolder": "/home/me/Pictures/Trip", "musicFolder": "/home/me/Music"}
//
// Every key may be missing (its default is used). The module's own settings (unlocks,
// favourites) stay in its persistent store.

#include <filesystem>
#include <optional>
#include <string>

#include "app/host/store/TemplateStore.h"
#include "engine/ads/SimulatedAdNetwork.h"

namespace pulsereel {

struct StudioSettings {
    std::optional<store::StoreSettings> store;  ///< the template store; none: no downloaded templates
    AdSimulationSettings ads;                   ///< default every ad filled and watched
    std::filesystem::path picturesFolder;       ///< the gallery's last folder; empty: none yet
    std::filesystem::path musicFolder;          ///< the song picker's last folder; empty: none yet
};

/// Where the settings are kept.
std::filesystem::path StudioSettingsFile();

struct LoadedStudioSettings {
    StudioSettings settings;
    /// Why the file could not be used (it is then left as it is); empty when it could or was missing.
    std::string problem;
};

/// Reads `file` (a missing file gives the defaults); the store keeps its downloads in `dataFolder`.
LoadedStudioSettings LoadStudioSettings(const std::filesystem::path& file, const std::filesystem::path& dataFolder);
/// Writes `settings` to `file` (its folder made when missing), whole or not at all; says why when it cannot.
std::optional<std::string> SaveStudioSettings(const StudioSettings& settings, const std::filesystem::path& file);

}  // namespace pulsereel
