/*
 * Runs one engine frame, times it, and sleeps for what is left of the frame period.
 */
#include "bench/editor/PacedFrame.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace pulsereel::bench {

double PacedFrame(Engine& engine, double framesPerSecond) {
    const auto before = std::chrono::steady_clock::now();
    engine.RunFrame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
    // At 60 frames per second a 10 ms frame sleeps about 6.7 ms; a 25 ms frame is clamped to no
    // sleep.
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(std::max(0.0, 1000.0 / framesPerSecond - ms)));
    return ms;
}

}  // namespace pulsereel::bench
