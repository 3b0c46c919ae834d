#pragma once
// The engine's one clock. The game clock, the audio clock and the recorder's
// stamps all derive from it, so an offline run is frame-exact.
//
// Realtime mode: frame time is the wall-clock time since the previous frame
// (at most kMaximumFrameTime). Offline mode: every frame lasts exactly
// 1 / frameRate, frames run as fast as the machine allows, and "real" time is
// the unscaled clock, so realtime waits are deterministic too.

#include <chrono>
#include <cstdint>

namespace pulsereel {

enum class ClockMode { Realtime, Offline };

struct TimeState {
    /// A stalled window frame must not teleport everything forward.
    static constexpr double kMaximumFrameTime = 1.0 / 3.0;

    ClockMode mode = ClockMode::Offline;
    double frameRate = 30.0;           ///< offline frames per second
    float timeScale = 1.0f;            ///< 0 stops scaled time
    std::uint64_t frameCount = 0;      ///< frames begun so far
    float deltaTime = 0;               ///< scaled frame time in seconds (0 while timeScale is 0)
    float unscaledDeltaTime = 0;       ///< frame time in seconds, whatever the time scale
    double time = 0;                   ///< scaled seconds since start-up
    double unscaledTime = 0;           ///< unscaled seconds since start-up
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastFrameAt = startedAt;
    std::uint64_t offlineSinceFrame = 0;  ///< the frame count when offline mode began
    double offlineSinceTime = 0;          ///< the unscaled clock then

    /// Begins a frame: counts it and advances every clock by one frame time.
    void Advance();
    /// Switches the mode between frames; every clock goes on from where it is
    /// (a window's export runs offline, frame-exact, as a headless one does).
    void SetMode(ClockMode newMode);
    /// Seconds of real time: the wall clock in realtime mode, the unscaled clock offline.
    double RealtimeSinceStartup() const;
};

/// Static view of the current engine's clock, for components.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static double GameTime();
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    static std::uint64_t FrameCount();
};

}  // namespace pulsereel
