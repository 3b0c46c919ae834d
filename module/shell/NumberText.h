#pragma once
// Numbers as the module writes them into texts and log lines: the shortest
// digits that read back to the same value ("30", "33.33333", "0.1"), and a
// fraction as a whole-number percentage ("25%").

#include <string>

namespace pulsereel {

std::string NumberText(float value);
std::string NumberText(double value);
/// 0.25 → "25%"; halves round away from zero.
std::string PercentText(float fraction);

}  // namespace pulsereel
