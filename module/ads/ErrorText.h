#pragma once
// The "full text" of an error as the ad log lines give it: its type, then its message.

#include <exception>
#include <string>

#include "engine/core/TypeName.h"

namespace pulsereel {

inline std::string ErrorFullText(const std::exception& error) {
    return ReadableTypeName(typeid(error)) + ": " + error.what();
}

}  // namespace pulsereel
