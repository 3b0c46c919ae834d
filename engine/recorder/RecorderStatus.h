#pragma once
// What the recordings of one engine ran into, for whoever drives the engine: a
// headless export ends at a recorder's first failure instead of rendering on
// to the end of the song for a file that can no longer be made. The engine's
// service (Engine::Service<RecorderStatus>()); written on the main thread as
// the failures are delivered, after the failed file is gone.

#include <optional>
#include <string>

namespace pulsereel {

class Engine;

class RecorderStatus {
public:
    explicit RecorderStatus(Engine&) {}

    /// The message of the first failure a recording reported; none before.
    const std::optional<std::string>& failure() const { return failure_; }
    void ReportFailure(const std::string& message) {
        if (!failure_) failure_ = message;
    }

private:
    std::optional<std::string> failure_;
};

}  // namespace pulsereel
