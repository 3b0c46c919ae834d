#pragma once
// Numbers and flags as the module writes them into texts and log lines: the
// shortest digits that read back to the same value ("30", "33.33333", "0.1"), a
// fraction as a whole-number percentage ("25%"), a flag as "True" or "False".

#include <string>

namespace pulsereel {

std::string NumberText(float value);
std::string NumberText(double value);
/// 0.25 → "25%"; halves round away from zero.
std::string PercentText(float fraction);
const char* BoolText(bool value);

}  // namespace pulsereel
