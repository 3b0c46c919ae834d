/*
 * Runs posted jobs on a fixed set of threads that share one locked queue. Post adds at the back
 * and wakes one worker, and Run takes from the front, so jobs start in order but may finish out of
 * order when there are several threads.
 */
#include "engine/media/WorkerPool.h"

#include "engine/core/Cores.h"

namespace pulsereel {

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
    {
        // Without the lock, a worker that had just found nothing to do could miss the wake-up and
        // sleep on, and join would never return.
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
    RunBelowFrames();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // An empty queue here means the pool is stopping; while jobs remain they are still
            // run.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs outside the lock so other workers and Post can go on. An exception leaving a job
        // would end the program.
        job();
    }
}

}  // namespace pulsereel
