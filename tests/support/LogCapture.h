#pragma once
// Captures every log line written while it lives, for assertions in tests.

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace pulsereel::test {

class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    explicit LogCapture(LogLevel minimum = LogLevel::Debug);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    /// True when some captured line contains the given text.
    bool Contains(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    Log::Sink previous_;
};

}  // namespace pulsereel::test
