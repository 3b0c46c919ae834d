// Network reachability: which interface lists count as reachable, and a
// replaced answer that tests set and clear.

#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <vector>

#include "engine/host/Network.h"

namespace pulsereel {
namespace {

/// A getifaddrs-style list built from (flags, family) pairs.
class InterfaceList {
public:
    // Both vectors get their final size first, because the entries hold pointers into them and a
    // later reallocation would leave those dangling. A copied list would still point into the
    // vectors of its source, so the cases build theirs in place.
    InterfaceList(std::initializer_list<std::pair<unsigned, int>> entries) : addresses_(entries.size()), list_(entries.size()) {
        std::size_t i = 0;
        for (const auto& [flags, family] : entries) {
            addresses_[i].ss_family = static_cast<sa_family_t>(family);
            list_[i].ifa_flags = flags;
            // A negative family stands for an entry without an address; the converted family value
            // is then never reached.
            list_[i].ifa_addr = family < 0 ? nullptr : reinterpret_cast<sockaddr*>(&addresses_[i]);
            // The last entry ends the chain with null, as in a list from getifaddrs.
            list_[i].ifa_next = i + 1 < list_.size() ? &list_[i + 1] : nullptr;
            ++i;
        }
    }
    // data() of an empty vector need not be null, so the empty list is turned into null here.
    const ifaddrs* get() const { return list_.empty() ? nullptr : list_.data(); }

private:
    std::vector<sockaddr_storage> addresses_;
    std::vector<ifaddrs> list_;
};

// Both flags are needed: the "up but no carrier" case has IFF_UP alone and must not count.
constexpr unsigned kLive = IFF_UP | IFF_RUNNING;

TEST(NetworkTest, OnlyALiveNonLoopbackInterfaceWithAnInternetAddressCounts) {
    struct Case {
        const char* what;
        InterfaceList list;
        bool reachable;
    };
    const Case cases[] = {
        {"no interfaces", {}, false},
        {"loopback only", {{kLive | IFF_LOOPBACK, AF_INET}, {kLive | IFF_LOOPBACK, AF_INET6}}, false},
        {"wired link up with IPv4", {{kLive | IFF_LOOPBACK, AF_INET}, {kLive, AF_INET}}, true},
        {"IPv6 only", {{kLive, AF_INET6}}, true},
        {"up but no carrier", {{IFF_UP, AF_INET}}, false},
        {"link-layer entry only", {{kLive, AF_PACKET}}, false},
        {"entry without address", {{kLive, -1}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(AnyInterfaceReachable(c.list.get()), c.reachable) << c.what;
}

TEST(NetworkTest, AReplacedAnswerHoldsUntilCleared) {
    Network::SetReachabilityCheck([] { return false; });
    EXPECT_FALSE(Network::IsReachable());
    Network::SetReachabilityCheck([] { return true; });
    EXPECT_TRUE(Network::IsReachable());
    // An empty function removes the replacement, which would otherwise stay in force for later
    // tests in this process.
    Network::SetReachabilityCheck({});
}

}  // namespace
}  // namespace pulsereel
