// Background loads (a request's worker, the media workers) run below the thread
// that started them, so on two cores they take the time the frames leave.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <future>

#include "engine/core/AsyncRequest.h"
#include "engine/media/WorkerPool.h"

namespace pulsereel {
namespace {

int ThisThreadsNiceness() { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); }

TEST(BackgroundPriority, RequestsAndMediaWorkersRunBelowTheirCaller) {
    const int caller = ThisThreadsNiceness();
    if (caller >= 19) GTEST_SKIP() << "already at the lowest priority";

    AsyncRequest<int> request([](std::stop_token, std::string&) { return ThisThreadsNiceness(); });
    while (!request.isDone()) std::this_thread::yield();
    EXPECT_GT(request.result(), caller);

    std::promise<int> pooled;
    {
        WorkerPool pool(1);
        pool.Post([&pooled] { pooled.set_value(ThisThreadsNiceness()); });
    }
    EXPECT_GT(pooled.get_future().get(), caller);
    EXPECT_EQ(ThisThreadsNiceness(), caller) << "the caller keeps its own priority";
}

}  // namespace
}  // namespace pulsereel
