#pragma once
// Whether the device can reach a network at all: some interface other than
// loopback is up, running and has an internet address. It says nothing about a
// particular server; flows use it to decide whether a retry is worth making.

#include <functional>

struct ifaddrs;

namespace pulsereel {

class Network {
public:
    /// The device's answer, or the replacement's while one is set.
    static bool IsReachable();
    /// Replaces the device's answer (tests drive it); an empty function restores it.
    static void SetReachabilityCheck(std::function<bool()> check);
};

/// True when the list (as getifaddrs gives it) holds an interface that is up and
/// running, is not loopback, and carries an IPv4 or IPv6 address.
bool AnyInterfaceReachable(const ifaddrs* interfaces);

}  // namespace pulsereel
