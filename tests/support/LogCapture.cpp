/*
 * Takes over the log with a sink that appends to a vector, and hands the earlier sink back on
 * destruction; readers lock the same mutex and get copies, so other threads may keep logging
 * meanwhile.
 */
#include "tests/support/LogCapture.h"

namespace pulsereel::test {

LogCapture::LogCapture(LogLevel minimum) {
    Log::SetMinimumLevel(minimum);
    // The sink captures `this`, so it has to be gone before the object is.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
    Log::SetMinimumLevel(LogLevel::Info);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const Line& line : lines_)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace pulsereel::test
