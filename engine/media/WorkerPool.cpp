#include "engine/media/WorkerPool.h"

#include <sys/resource.h>
#include <unistd.h>

namespace pulsereel {
namespace {

/// Below the main thread: on two cores a decode sharing a core with the frame
/// would otherwise take half of it, and a frame is due every 33 ms while a
/// photo may take its time.
constexpr int kWorkerNiceness = 10;

void LowerThisThreadsPriority() {
    // Per thread on Linux: the id of the calling thread names only it. Failing
    // leaves the thread at normal priority, which is still correct.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNiceness);
}

}  // namespace

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::Run() {
    LowerThisThreadsPriority();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace pulsereel
