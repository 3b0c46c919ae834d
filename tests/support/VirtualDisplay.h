#pragma once
// An X display of our own for window tests: starts Xvfb on a free display
// number, points DISPLAY at it while it lives, and stops it afterwards.

#include <string>
#include <sys/types.h>

namespace pulsereel::test {

class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// False when Xvfb could not be started (the reason is in `error`).
    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }

private:
    pid_t server_ = -1;
    bool ready_ = false;
    std::string error_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace pulsereel::test
