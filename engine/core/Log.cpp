/*
 * Filters each line by level and passes it to the installed sink, or to stderr when the sink is
 * empty. One mutex guards the sink and the minimum level and stays held while the sink runs, so
 * lines from different threads do not interleave, and a sink must not call back into Log.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace pulsereel {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(SinkMutex());
    if (level < MinimumLevel()) return;
    if (CurrentSink()) {
        CurrentSink()(level, message);
        return;
    }
    // A string_view need not end in a null character, so both texts are printed with explicit
    // lengths.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()), LogLevelName(level).data(),
                 static_cast<int>(message.size()), message.data());
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(SinkMutex());
    MinimumLevel() = level;
}

}  // namespace pulsereel
