#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace pulsereel {

void TimeState::Advance() {
    ++frameCount;
    double frameTime;
    if (mode == ClockMode::Offline) {
        // The clock is derived from the frame count, not summed, so frame n is at
        // n / rate exactly; every frame has the same frame time.
        frameTime = 1.0 / frameRate;
        unscaledTime = offlineSinceTime + static_cast<double>(frameCount - offlineSinceFrame) / frameRate;
    } else {
        const auto now = std::chrono::steady_clock::now();
        frameTime = std::min(std::chrono::duration<double>(now - lastFrameAt).count(), kMaximumFrameTime);
        lastFrameAt = now;
        unscaledTime += frameTime;
    }
    unscaledDeltaTime = static_cast<float>(frameTime);
    deltaTime = unscaledDeltaTime * timeScale;
    time += frameTime * static_cast<double>(timeScale);
}

void TimeState::SetMode(ClockMode newMode) {
    if (newMode == mode) return;
    mode = newMode;
    offlineSinceFrame = frameCount;
    offlineSinceTime = unscaledTime;
    // Real time goes on from the unscaled clock, whatever wall time the offline frames took.
    lastFrameAt = std::chrono::steady_clock::now();
    if (mode == ClockMode::Realtime)
        startedAt = lastFrameAt - std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(unscaledTime));
}

double TimeState::RealtimeSinceStartup() const {
    if (mode == ClockMode::Offline) return unscaledTime;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count();
}

float Time::DeltaTime() { return Engine::Current().time().deltaTime; }
float Time::UnscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float Time::TimeScale() { return Engine::Current().time().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Current().time().timeScale = std::max(scale, 0.0f); }
double Time::GameTime() { return Engine::Current().time().time; }
double Time::UnscaledTime() { return Engine::Current().time().unscaledTime; }
double Time::RealtimeSinceStartup() { return Engine::Current().time().RealtimeSinceStartup(); }
std::uint64_t Time::FrameCount() { return Engine::Current().time().frameCount; }

}  // namespace pulsereel
