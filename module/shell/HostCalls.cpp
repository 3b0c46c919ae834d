/*
 * Asks HostBridge for the current host on each call and gives back an empty result when there is
 * none, so callers need no platform check. Connect fills plugin_, which Call and CallOnUiThread
 * pass on as their target, so it has to run before them. The static calls go by class name and
 * need no connection.
 */
#include "module/shell/HostCalls.h"

#include <string>
#include <vector>

#include "module/shell/HostProtocol.h"

namespace pulsereel {

void HostCalls::Connect() {
    plugin_ = {};  // a reconnection that gets nothing must not keep an earlier host's object
    const auto host = HostBridge::Current();
    if (!host) return;
    const HostValue plugin = host->CallStatic(host::kPluginClass, host::kInstance, {});
    // An answer that is not an object leaves plugin_ empty, which connected() reports as false.
    if (const auto* object = std::get_if<HostObject>(&plugin)) plugin_ = *object;
}

HostValue HostCalls::Call(std::string_view method, std::initializer_list<HostValue> arguments) const {
    const auto host = HostBridge::Current();
    if (!host) return {};
    const std::vector<HostValue> values(arguments);
    return host->Call(plugin_, method, values);
}

void HostCalls::CallOnUiThread(std::string_view method, std::initializer_list<HostValue> arguments) const {
    const auto host = HostBridge::Current();
    if (!host) return;
    // The closure can run after this method has returned, so it owns copies of the name and the
    // arguments instead of the caller's view and list. Copying plugin_ also keeps a later Connect
    // from changing the target.
    host->RunOnUiThread([host, plugin = plugin_, method = std::string(method), values = std::vector<HostValue>(arguments)] {
        host->Call(plugin, method, values);
    });
}

namespace {

HostValue CallStaticOn(std::string_view className, std::string_view method, std::initializer_list<HostValue> arguments) {
    const auto host = HostBridge::Current();
    if (!host) return {};
    const std::vector<HostValue> values(arguments);
    return host->CallStatic(className, method, values);
}

}  // namespace

HostValue HostCalls::CallPluginClass(std::string_view method, std::initializer_list<HostValue> arguments) {
    return CallStaticOn(host::kPluginClass, method, arguments);
}

HostValue HostCalls::CallBridge(std::string_view method, std::initializer_list<HostValue> arguments) {
    return CallStaticOn(host::kBridgeClass, method, arguments);
}

HostObject HostCalls::Activity() {
    const auto host = HostBridge::Current();
    return host ? host->CurrentActivity() : HostObject{};
}

}  // namespace pulsereel
