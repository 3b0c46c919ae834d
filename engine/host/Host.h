#pragma once
// The bridge to the host application, the side that owns the gallery, the song
// picker, the store, the player and the system services. The module calls
// named static methods of the host's plug-in classes and methods of host
// objects; the host answers with one-string messages to named scene objects
// (HostMessages). When no host is attached, the module skips every call.

#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/AppHost.h"

namespace pulsereel {

/// An object living on the host's side (the plug-in instance, the activity).
struct HostObject {
    std::string className;
    int id = 0;  ///< 0 is no object
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const HostObject&, const HostObject&) = default;
};

/// What crosses the bridge: nothing, a string, an int, or a host object.
using HostValue = std::variant<std::monostate, std::string, int, HostObject>;

/// Told by the host, from its own thread, how the app's audio focus changes.
class AudioFocusListener {
public:
    virtual ~AudioFocusListener() = default;
    /// The platform's focus-change code (negative: focus lost).
    virtual void OnAudioFocusChange(int focusChange) = 0;
};

/// What a host implements. Calls come from the main thread; RunOnUiThread hands
/// work to the host's own UI thread and returns at once.
class Host : public AppHost {
public:
    virtual ~Host() = default;
    virtual HostValue CallStatic(std::string_view className, std::string_view method, std::span<const HostValue> arguments) = 0;
    virtual HostValue Call(const HostObject& target, std::string_view method, std::span<const HostValue> arguments) = 0;
    virtual void RunOnUiThread(std::function<void()> call) = 0;
    virtual HostObject CurrentActivity() = 0;
    /// True when focus was granted; the listener may be called later from any thread.
    virtual bool RequestAudioFocus(std::shared_ptr<AudioFocusListener> listener) = 0;
    virtual void ShowToast(std::string_view text) = 0;
};

/// The attached host, if any; attaching marks the application as running with a
/// host. The host sends its messages through the engine's HostMessages.
class HostBridge {
public:
    static void Attach(std::shared_ptr<Host> host);
    static void Detach();
    /// Null when no host is attached.
    static std::shared_ptr<Host> Current();
};

}  // namespace pulsereel
