#pragma once
// The clock a recording is stamped by: a view of the engine's clock that starts
// at zero when the recording's clock is made. In offline mode the engine's
// source is its frame counter (frame n at n / frame rate exactly), so an
// export is frame-exact; in realtime mode it is the steady wall clock.

#include <cstdint>
#include <functional>

namespace pulsereel {

/// An exact moment: ticks / ticksPerSecond seconds.
struct ClockTime {
    std::int64_t ticks = 0;           ///< count of ticks
    std::int64_t ticksPerSecond = 1;  ///< ticks in a second, > 0, fixed for one source
};

class RecordingClock {
public:
    using Source = std::function<ClockTime()>;

    /// Reads the source now; that moment is time zero of the recording. Called on the main thread.
    explicit RecordingClock(Source engineTime);
    /// A clock on the steady wall clock, in microseconds.
    static Source WallClock();

    /// Time since the clock was made, in whole units of 1 / rate seconds, rounded
    /// down: the slot of a frame rate, or the position in a sample stream, it falls in.
    std::int64_t ElapsedIn(std::int64_t rate) const;

private:
    Source source_;
    ClockTime origin_;
};

}  // namespace pulsereel
