/*
 * Formats numbers without regard to the user's locale, as std::to_chars does.
 */
#include "module/shell/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace pulsereel {

namespace {

// Keeping T matters: 0.1f gives "0.1", but widened to double it would give "0.10000000149011612".
template <class T>
std::string Shortest(T value) {
    std::array<char, 64> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

}  // namespace

std::string NumberText(float value) { return Shortest(value); }
std::string NumberText(double value) { return Shortest(value); }

// 0.125 becomes 12.5 and then "13%".
std::string PercentText(float fraction) { return std::to_string(std::lround(fraction * 100.0f)) + "%"; }

const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace pulsereel
