/*
 * Answers whether the device has a usable network by walking the interface list from getifaddrs,
 * unless a replacement check is set, in which case that function alone decides.
 */
#include "engine/host/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <mutex>

namespace pulsereel {
namespace {

struct Replacement {
    std::mutex mutex;
    std::function<bool()> check;
};

Replacement& Reachability() {
    static Replacement state;
    return state;
}

bool DeviceReachable() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    const bool reachable = AnyInterfaceReachable(interfaces);
    freeifaddrs(interfaces);
    return reachable;
}

}  // namespace

bool AnyInterfaceReachable(const ifaddrs* interfaces) {
    constexpr unsigned kLive = IFF_UP | IFF_RUNNING;
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        // getifaddrs gives a null address for an interface without one, so this test must come
        // before sa_family is read.
        if (entry->ifa_addr == nullptr) continue;
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        if ((entry->ifa_flags & kLive) == kLive && (entry->ifa_flags & IFF_LOOPBACK) == 0) return true;
    }
    return false;
}

bool Network::IsReachable() {
    std::function<bool()> check;
    {
        // The check is copied out under the lock and run after its release, so it may itself call
        // SetReachabilityCheck without deadlocking.
        std::lock_guard lock(Reachability().mutex);
        check = Reachability().check;
    }
    return check ? check() : DeviceReachable();
}

void Network::SetReachabilityCheck(std::function<bool()> check) {
    std::lock_guard lock(Reachability().mutex);
    Reachability().check = std::move(check);
}

}  // namespace pulsereel
