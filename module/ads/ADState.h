#pragma once
// Load state of the rewarded video, as the AdMob handler keeps it. The handler
// enters Loaded, Failed and Null; Requested belongs to the type but is never entered.

#include <array>
#include <string_view>

#include "engine/data/Reflection.h"

namespace pulsereel {

enum class ADState : int { Null = 0, Requested = 1, Failed = 2, Loaded = 3 };

inline std::array<EnumEntry<ADState>, 4> EnumEntries(ADState) {
    return {{{"Null", ADState::Null}, {"Requested", ADState::Requested}, {"Failed", ADState::Failed}, {"Loaded", ADState::Loaded}}};
}

/// The state's name as log lines show it ("Failed").
inline std::string_view ADStateName(ADState state) {
    for (const auto& entry : EnumEntries(state))
        if (entry.value == state) return entry.name;
    return "";
}

}  // namespace pulsereel
