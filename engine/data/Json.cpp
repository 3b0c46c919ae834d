#include "engine/data/Json.h"

#include <stdexcept>

namespace pulsereel {
namespace {

/// Thrown from the parse callback to abort a too-deep text at once.
struct TooDeep : std::runtime_error {
    TooDeep() : std::runtime_error("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels") {}
};

}  // namespace

JsonParseResult ParseJson(std::string_view text) {
    if (text.size() > kMaxJsonBytes)
        return {nullptr, "JSON text too large: " + std::to_string(text.size()) + " bytes (limit " +
                             std::to_string(kMaxJsonBytes) + ")"};
    // The callback sees each container open with the number of containers around it.
    const nlohmann::json::parser_callback_t limitDepth = [](int depth, nlohmann::json::parse_event_t event,
                                                            nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= kMaxJsonDepth) throw TooDeep();
        return true;
    };
    try {
        return {nlohmann::json::parse(text.begin(), text.end(), limitDepth), {}};
    } catch (const nlohmann::json::exception& error) {
        return {nullptr, error.what()};
    } catch (const TooDeep& error) {
        return {nullptr, error.what()};
    }
}

}  // namespace pulsereel
