#pragma once
// The engine's ad services: one simulated ad network per engine with the two
// clients over it. By default the network's clock follows the engine's unscaled
// clock at the start of every frame (so offline runs are frame-exact and ads run
// on while the game clock is stopped); UseSimulationThread moves it to a thread
// of its own on the wall clock, as a real network answers. Either way the answers
// reach the module through the main-thread queue.

#include <memory>
#include <stop_token>
#include <thread>

#include "engine/ads/AdMobClient.h"
#include "engine/ads/AudienceNetworkClient.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/ads/SimulatedAdScreen.h"
#include "engine/core/Engine.h"

namespace pulsereel {

class AdPlatform {
public:
    /// How often the simulation thread moves the network's clock.
    static constexpr double kThreadTickSeconds = 0.002;

    explicit AdPlatform(Engine& engine);
    ~AdPlatform();
    AdPlatform(const AdPlatform&) = delete;
    AdPlatform& operator=(const AdPlatform&) = delete;

    /// The current engine's ad services.
    static AdPlatform& Current() { return Engine::Current().Service<AdPlatform>(); }

    SimulatedAdNetwork& network() { return network_; }
    AdMobClient& admob() { return admob_; }
    AudienceNetworkClient& audienceNetwork() { return audience_; }

    /// Drives the network from its own thread from now on (ends with the platform).
    void UseSimulationThread();
    /// Puts the ads the network plays on the screen from now on (the window; tests of it).
    void ShowOnScreen();
    /// The overlay, once ShowOnScreen was called.
    SimulatedAdScreen* screen() { return screen_.get(); }

private:
    Engine& engine_;
    SimulatedAdNetwork network_;
    AdMobClient admob_;
    AudienceNetworkClient audience_;
    Engine::SystemId frameStep_ = 0;
    std::unique_ptr<SimulatedAdScreen> screen_;
    std::jthread thread_;
};

}  // namespace pulsereel
