#pragma once
// One engine frame timed on the wall clock, then the rest of the display's frame
// slept away, so worker threads get the time they would have on a phone.

#include "engine/core/Engine.h"

namespace pulsereel::bench {

/// The frame's own milliseconds.
double PacedFrame(Engine& engine, double framesPerSecond);

}  // namespace pulsereel::bench
