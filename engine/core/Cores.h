#pragma once
// How many processor cores this process may run on: the cores its affinity
// allows (a container's or taskset's limit), which the thread pools size
// themselves by.

namespace pulsereel {

/// At least 1.
int AvailableCores();

}  // namespace pulsereel
