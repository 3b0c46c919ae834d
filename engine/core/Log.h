#pragma once
// The engine's log: one sink for every layer, safe to call from any thread.
// Tests swap the sink to capture lines; the default sink writes to stderr.

#include <functional>
#include <string>
#include <string_view>

namespace pulsereel {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    /// Replaces the sink and returns the previous one; an empty sink restores stderr.
    static Sink SetSink(Sink sink);
    /// Lines below this level are dropped before they reach the sink (default Info).
    static void SetMinimumLevel(LogLevel level);
};

}  // namespace pulsereel
