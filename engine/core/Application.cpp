/*
 * Keeps the process-wide facts behind Application's static functions: the data folder, the
 * attached host and the quit flag. They live in one state object made on first use; its mutex
 * guards the paths and the host, while the quit flag is atomic and needs no lock.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace pulsereel {
namespace {

struct ApplicationState {
    std::mutex mutex;
    std::filesystem::path dataPath;
    std::filesystem::path home;  // must exist before the default data folder is made in it
    std::shared_ptr<AppHost> host;
    std::atomic<bool> quitRequested{false};
};

ApplicationState& State() {
    static ApplicationState state;
    return state;
}

// Fills `home` only when falling back to a home folder; left empty, it tells PersistentDataPath to
// skip the existence check. A relative XDG_DATA_HOME is ignored, and an unset or empty HOME gives
// way to the temporary folder.
std::filesystem::path DefaultDataPath(std::filesystem::path& home) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/')
        return std::filesystem::path(xdg) / Application::kProductName;
    const char* set = std::getenv("HOME");
    home = set != nullptr && *set != '\0' ? set : std::filesystem::temp_directory_path();
    return home / ".local" / "share" / Application::kProductName;
}

}  // namespace

std::filesystem::path Application::PersistentDataPath() {
    std::lock_guard lock(State().mutex);
    if (State().dataPath.empty()) State().dataPath = DefaultDataPath(State().home);
    // A home folder that does not exist is a mistake in the environment: making it
    // would hide the mistake and leave a tree where nobody looks.
    std::error_code ignored;
    if (State().home.empty() || std::filesystem::is_directory(State().home, ignored))
        std::filesystem::create_directories(State().dataPath, ignored);
    return State().dataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
    std::lock_guard lock(State().mutex);
    State().dataPath = std::move(path);
    // An explicit path does not depend on the home folder, so its check is lifted. Setting an
    // empty path brings the default back on the next query.
    State().home.clear();
}

bool Application::IsHostAttached() {
    std::lock_guard lock(State().mutex);
    return State().host != nullptr;
}

void Application::SetHost(std::shared_ptr<AppHost> host) {
    std::lock_guard lock(State().mutex);
    State().host = std::move(host);
}

void Application::OpenURL(std::string_view url) {
    // The host is called outside the lock, so it may call back into Application without deadlock.
    // The copied pointer keeps it alive if it is detached meanwhile.
    std::shared_ptr<AppHost> host;
    {
        std::lock_guard lock(State().mutex);
        host = State().host;
    }
    if (host) {
        host->OpenUrl(url);
        return;
    }
    Log::Info("No host to open " + std::string(url));
}

void Application::Quit() { State().quitRequested = true; }
bool Application::QuitRequested() { return State().quitRequested; }
void Application::ClearQuitRequest() { State().quitRequested = false; }

}  // namespace pulsereel
