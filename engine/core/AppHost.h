#pragma once
// What the core asks of an attached host application. The host bridge
// (engine/host) attaches one; the core knows the host only through this.

#include <string_view>

namespace pulsereel {

class AppHost {
public:
    virtual ~AppHost() = default;
    /// Opens an address in the host's browser or store.
    virtual void OpenUrl(std::string_view url) = 0;
};

}  // namespace pulsereel
