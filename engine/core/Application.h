#pragma once
// Facts about the running application that every layer may ask for.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AppHost.h"

namespace pulsereel {

class Application {
public:
    static constexpr std::string_view kProductName = "Pulsereel";
    static constexpr std::string_view kVersion = PULSEREEL_VERSION;
    /// The app's package id, as stores know it.
    static constexpr std::string_view kIdentifier = "org.pulsereel.app";

    /// The app's own data folder: $XDG_DATA_HOME/Pulsereel, else ~/.local/share/Pulsereel.
    /// Created on first use, but never in a home folder that does not exist: it is then
    /// missing, for the caller to report. Tests and the desktop program may point it elsewhere.
    static std::filesystem::path PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);

    /// True while a host application is attached (what the module calls "on Android").
    static bool IsHostAttached();
    /// Set by the host bridge when a host attaches; null when it detaches.
    static void SetHost(std::shared_ptr<AppHost> host);

    /// Opens an address (a store page, a web page) through the host; logged and
    /// dropped when no host is attached.
    static void OpenURL(std::string_view url);

    /// Asks the main loop to end after the current frame.
    static void Quit();
    static bool QuitRequested();
    static void ClearQuitRequest();
};

}  // namespace pulsereel
