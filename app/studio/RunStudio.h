#pragma once
// `pulsereel studio`: the module in a window, in realtime at the display's rate,
// with the song through the default sound device, from the launch screen on,
// until the user closes the window.

#include <filesystem>
#include <optional>
#include <string>

#include "app/host/store/TemplateStore.h"
#include "app/studio/StudioSettings.h"
#include "engine/ads/SimulatedAdNetwork.h"

namespace pulsereel {

struct StudioOptions {
    int width = 450;                    ///< window points; default 450
    int height = 800;                   ///< window points; default 800
    std::filesystem::path outputFolder; ///< where videos go; empty: the user's videos folder
    std::filesystem::path picturesFolder; ///< where the gallery opens; empty: the user's pictures folder
    std::filesystem::path musicFolder;    ///< where the song picker opens; empty: the user's music folder
    AdSimulationSettings ads;             ///< how the simulated ad network answers; default every ad filled and watched
    bool adsGiven = false;                ///< --ads was given: `ads` holds for this run over the saved settings
    std::optional<store::StoreSettings> store;  ///< the template store; none: no downloaded templates
    std::filesystem::path recordFile;   ///< --record: the session's transcript, written when the window closes; empty: none
    std::filesystem::path playFile;     ///< `run --window`: the transcript played in the window; empty: none
};

/// Parses the studio's arguments (after "studio"); an error message instead when they are wrong.
std::optional<std::string> ParseStudioArguments(int count, const char* const* arguments, StudioOptions& options);
/// `options` with what the saved settings give where the command line left it open:
/// the store, the ads, and the folders the pickers open in (those that still exist).
StudioOptions WithSavedSettings(StudioOptions options, const StudioSettings& saved);
/// The user's videos folder: $XDG_VIDEOS_DIR, else ~/Videos, with a Pulsereel folder inside.
std::filesystem::path DefaultVideoFolder();
/// Runs the studio; the exit status (0 when the window was closed).
int RunStudio(const StudioOptions& options);

}  // namespace pulsereel
