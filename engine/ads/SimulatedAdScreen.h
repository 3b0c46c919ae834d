#pragma once
// What the simulated ad network puts on the screen, so a desktop user sees the
// ads the module asks for: a playing rewarded video or interstitial covers the
// screen with the network's label, a countdown and a close control (closing a
// rewarded video before its end forfeits the reward); a shown banner is a strip
// along the bottom that lets taps through to the screen below. Drawn by the
// interface toolkit on an overlay canvas above every screen, from the network's
// state each frame; it adds no events and changes no timing.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace pulsereel {

class AdMobClient;
class Button;
class SimulatedAdNetwork;
class Text;

class SimulatedAdScreen {
public:
    /// Seconds shown in the countdown are whole, rounded up.
    static constexpr const char* kRewardedLabel = "Rewarded video \xC2\xB7 simulated ad network";
    static constexpr const char* kInterstitialLabel = "Interstitial \xC2\xB7 simulated ad network";
    static constexpr const char* kBannerLabel = "Banner \xC2\xB7 simulated ad network";
    /// The overlay's root object, kept across screens.
    static constexpr const char* kRootName = "SimulatedAdScreen";

    SimulatedAdScreen(Engine& engine, SimulatedAdNetwork& network, AdMobClient& admob);
    ~SimulatedAdScreen();
    SimulatedAdScreen(const SimulatedAdScreen&) = delete;
    SimulatedAdScreen& operator=(const SimulatedAdScreen&) = delete;

    /// Brings the overlay up to the network's state (the frame step calls it).
    void Refresh();

private:
    Engine& engine_;
    SimulatedAdNetwork& network_;
    AdMobClient& admob_;
    Handle<GameObject> root_, fullScreen_, banner_;
    Handle<Text> label_, countdown_;
    Engine::SystemId step_ = 0;
};

}  // namespace pulsereel
