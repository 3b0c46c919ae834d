#pragma once
// The one error type of the recorder: refused settings, an output folder that
// cannot be written, an encoder or disk failure. Its message is the log text.

#include <stdexcept>

namespace pulsereel {

class RecorderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace pulsereel
