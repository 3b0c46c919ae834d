#pragma once
// How many processor cores this process may run on: the cores its affinity
// allows (a container's or taskset's limit), which the thread pools size
// themselves by; and the priority of the threads that load in the background.

namespace pulsereel {

/// At least 1.
int AvailableCores();

/// Puts the calling thread below the main thread's priority, for background loads
/// (files, photo and song decodes, bundles): on two cores a decode sharing a core
/// with the frame would otherwise take half of it, and a frame is due every 33 ms
/// while a load may take its time. Failing leaves the thread as it was, still correct.
void RunBelowFrames();

}  // namespace pulsereel
