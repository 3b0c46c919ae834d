/*
 * Tasks posted to the queue, from any thread, run in post order inside Drain on the draining
 * thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/MainThreadQueue.h"

namespace pulsereel {
namespace {

TEST(MainThreadQueue, RunsTasksFromOtherThreadsInPostOrderOnDrain) {
    MainThreadQueue queue;
    std::vector<int> seen;
    std::thread worker([&] {
        // The tasks touch seen only inside Drain, after the join, so the vector needs no lock.
        for (int i = 0; i < 100; ++i) queue.Post([&seen, i] { seen.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(seen.empty());
    queue.Drain();
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
}

TEST(MainThreadQueue, TaskPostedWhileDrainingWaitsForNextDrain) {
    MainThreadQueue queue;
    int runs = 0;
    queue.Post([&] { queue.Post([&] { ++runs; }); });
    queue.Drain();
    EXPECT_EQ(runs, 0);
    queue.Drain();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace pulsereel
