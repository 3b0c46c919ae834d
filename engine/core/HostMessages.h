#pragma once
// One-string messages addressed to a named scene object and a named operation,
// as the host sends them. Sent from any thread; delivered on the main thread at
// the start of a frame, in the order sent, to every component of the object whose
// type declares that operation (see ComponentType.h).

#include <mutex>
#include <string>
#include <vector>

namespace pulsereel {

struct HostMessage {
    std::string objectName;
    std::string operation;
    std::string argument;
};

class HostMessages {
public:
    /// Thread-safe.
    void Send(std::string objectName, std::string operation, std::string argument);
    /// Delivers everything sent before the call. An unknown object or operation is
    /// logged and dropped.
    void Deliver();

private:
    std::mutex mutex_;
    std::vector<HostMessage> pending_;
};

}  // namespace pulsereel
