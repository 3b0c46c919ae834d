#pragma once
// How module code calls the host: through the plug-in object (fetched once by
// its owner, on its first frame) or the bridge class, with every call skipped
// when no host is attached ("off Android"). Errors are the caller's to log.

#include <initializer_list>
#include <string_view>

#include "engine/host/Host.h"

namespace pulsereel {

class HostCalls {
public:
    /// Fetches the plug-in object through the plug-in class's static `instance`;
    /// a no-op when no host is attached.
    void Connect();
    bool connected() const { return static_cast<bool>(plugin_); }

    /// A call on the plug-in object; nothing (and no call) without a host.
    HostValue Call(std::string_view method, std::initializer_list<HostValue> arguments = {}) const;
    /// The same call, posted to the host's UI thread; returns at once.
    void CallOnUiThread(std::string_view method, std::initializer_list<HostValue> arguments = {}) const;
    /// A static call on the plug-in class; nothing without a host.
    static HostValue CallPluginClass(std::string_view method, std::initializer_list<HostValue> arguments = {});
    /// A static call on the bridge class; nothing without a host.
    static HostValue CallBridge(std::string_view method, std::initializer_list<HostValue> arguments = {});
    /// The host's current activity, or no object without a host.
    static HostObject Activity();

private:
    HostObject plugin_;
};

}  // namespace pulsereel
