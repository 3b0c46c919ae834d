#include "engine/recorder/RecordingClock.h"

#include <chrono>

namespace pulsereel {

RecordingClock::RecordingClock(Source engineTime) : source_(std::move(engineTime)), origin_(source_()) {}

RecordingClock::Source RecordingClock::WallClock() {
    return [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return ClockTime{std::chrono::duration_cast<std::chrono::microseconds>(now).count(), 1'000'000};
    };
}

std::int64_t RecordingClock::ElapsedIn(std::int64_t rate) const {
    const ClockTime now = source_();
    // 128-bit so that microsecond ticks times an audio rate cannot overflow.
    const __int128 scaled = static_cast<__int128>(now.ticks - origin_.ticks) * rate;
    __int128 units = scaled / now.ticksPerSecond;
    if (scaled % now.ticksPerSecond < 0) --units;  // down, also before the origin
    return static_cast<std::int64_t>(units);
}

}  // namespace pulsereel
