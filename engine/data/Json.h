#pragma once
// The one way outside JSON (host messages, catalogues) enters the engine: parsed
// with nlohmann-json under a size cap and a nesting cap, so no text can exhaust
// memory or the stack. Invalid UTF-8, bad syntax and numbers out of range are
// errors with the parser's own message, which the callers log.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pulsereel {

/// Largest JSON text accepted: a catalogue of a thousand templates is about half a
/// megabyte; far above that is not a message from our host.
inline constexpr std::size_t kMaxJsonBytes = 8u << 20;
/// Deepest nesting accepted: our messages nest four levels. Copying, comparing or
/// printing a value recurses once per level, so depth is what bounds the stack.
inline constexpr int kMaxJsonDepth = 64;

struct JsonParseResult {
    nlohmann::json value;  ///< the parsed value on success, null otherwise
    std::string error;     ///< empty on success

    bool ok() const { return error.empty(); }
};

JsonParseResult ParseJson(std::string_view text);

}  // namespace pulsereel
