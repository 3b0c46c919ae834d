// The recorder's small parts: the clock's stamps and the bounded queue that
// makes a slow encoder slow the producer down.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/recorder/BoundedQueue.h"
#include "engine/recorder/RecordingClock.h"

namespace pulsereel {
namespace {

// Tests the recorder's clock and queue without any encoding. The clock is built over a function
// that returns a variable the test changes, so time moves by assignment and elapsed counts can be
// compared exactly, such as 48000 / 30 = 1600 samples a frame. The queue tests run a second thread
// that blocks in Push, then release it from the test thread with Pop or Abort.
TEST(RecordingClock, StampsAreExactCountsFromTheClocksStart) {
    ClockTime now{1000, 30};  // the engine was at frame 1000 when the recording began
    const RecordingClock clock([&] { return now; });
    EXPECT_EQ(clock.ElapsedIn(30), 0);
    EXPECT_EQ(clock.ElapsedIn(48000), 0);
    for (const std::int64_t n : {1, 37, 899, 100000}) {
        now.ticks = 1000 + n;
        EXPECT_EQ(clock.ElapsedIn(30), n);
        EXPECT_EQ(clock.ElapsedIn(48000), n * 1600);
        EXPECT_EQ(clock.ElapsedIn(44100), n * 1470);
    }
}

TEST(RecordingClock, WallClockTimeFallsInTheSlotItIsIn) {
    ClockTime now{5'000'000, 1'000'000};
    const RecordingClock clock([&] { return now; });
    // Counts round down: 33,333 us is 0.99999 of a frame and gives 0, while 33,334 us gives 1. One
    // hour is 108,000 frames. A time just before the start gives -1, not 0, so it can't be
    // mistaken for the first slot.
    const struct {
        std::int64_t micros;
        std::int64_t frames;
    } cases[] = {{16'667, 0}, {33'333, 0}, {33'334, 1}, {66'667, 2}, {3'600'000'000, 108'000}, {-1, -1}};
    for (const auto& c : cases) {
        now.ticks = 5'000'000 + c.micros;
        EXPECT_EQ(clock.ElapsedIn(30), c.frames) << c.micros << " us";
    }
    const RecordingClock wall(RecordingClock::WallClock());
    EXPECT_GE(wall.ElapsedIn(1000), 0);
}

TEST(BoundedQueue, FullQueueHoldsTheProducerUntilTheConsumerTakes) {
    BoundedQueue<int> queue(2);
    ASSERT_TRUE(queue.Push(1));
    ASSERT_TRUE(queue.Push(2));
    std::atomic<bool> pushed = false;
    std::thread producer([&] {
        queue.Push(3);
        pushed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(pushed) << "a full queue took a third item";
    EXPECT_EQ(queue.Pop(), 1);
    producer.join();
    EXPECT_TRUE(pushed);
    // Closing refuses new items but keeps those already queued: 2 and 3 still come out in order,
    // and the empty result follows.
    queue.Close();
    EXPECT_FALSE(queue.Push(4));
    EXPECT_EQ(queue.Pop(), 2);
    EXPECT_EQ(queue.Pop(), 3);
    EXPECT_EQ(queue.Pop(), std::nullopt);
}

TEST(BoundedQueue, AbortDropsWhatIsQueuedAndFreesAWaitingProducer) {
    BoundedQueue<int> queue(1);
    ASSERT_TRUE(queue.Push(1));
    std::atomic<int> result = -1;
    std::thread producer([&] { result = queue.Push(2) ? 1 : 0; });
    // Gives the producer time to block in Push. Should it start late, Push still has to return
    // false after the abort.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    queue.Abort();
    producer.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(queue.Pop(), std::nullopt);
}

}  // namespace
}  // namespace pulsereel
