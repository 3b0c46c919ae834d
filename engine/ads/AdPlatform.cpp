/*
 * Wires one simulated network to its two clients and settles who moves its clock: a FrameStart
 * system by default, or a thread once UseSimulationThread has taken that system out.
 */
#include "engine/ads/AdPlatform.h"

#include <chrono>

namespace pulsereel {

AdPlatform::AdPlatform(Engine& engine)
    : engine_(engine),
      network_(engine.mainThread()),
      admob_(network_),
      audience_(network_),
      frameStep_(engine.AddSystem(FramePhase::FrameStart,
                                  [this] { network_.Advance(engine_.time().unscaledDeltaTime); })) {}

AdPlatform::~AdPlatform() {
    if (frameStep_ != 0) engine_.RemoveSystem(frameStep_);
    thread_ = {};  // joins before the network goes
    screen_.reset();
}

void AdPlatform::ShowOnScreen() {
    if (screen_ == nullptr) screen_ = std::make_unique<SimulatedAdScreen>(engine_, network_, admob_);
}

void AdPlatform::UseSimulationThread() {
    if (thread_.joinable()) return;
    // The frame step goes first, or both drivers would add the same elapsed time to the clock.
    // Zero tells the destructor there is no system left to remove.
    engine_.RemoveSystem(frameStep_);
    frameStep_ = 0;
    thread_ = std::jthread([this](std::stop_token stop) {
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        while (!stop.stop_requested()) {
            std::this_thread::sleep_for(std::chrono::duration<double>(kThreadTickSeconds));
            const auto now = Clock::now();
            // Uses the measured time, not the nominal 0.002 s, so a late wake-up does not slow the
            // clock.
            network_.Advance(std::chrono::duration<double>(now - last).count());
            last = now;
        }
    });
}

}  // namespace pulsereel
