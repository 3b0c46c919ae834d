#include "engine/render/RenderWorkers.h"

namespace pulsereel {

RenderWorkers::RenderWorkers(int threads) {
    for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

RenderWorkers::~RenderWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void RenderWorkers::Run(int count, const std::function<void(int)>& job) {
    if (count <= 0) return;
    {
        std::lock_guard lock(mutex_);
        job_ = &job;
        count_ = count;
        next_ = 0;
        finished_ = 0;
        ++batch_;
    }
    wake_.notify_all();
    Drain();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return finished_ == count_; });
    job_ = nullptr;
}

// Jobs are handed out one at a time under the lock: tiles are coarse enough
// (thousands of pixels each) that the lock is never the bottleneck.
void RenderWorkers::Drain() {
    std::unique_lock lock(mutex_);
    while (job_ && next_ < count_) {
        const int index = next_++;
        const auto* job = job_;
        lock.unlock();
        (*job)(index);
        lock.lock();
        if (++finished_ == count_) done_.notify_all();
    }
}

void RenderWorkers::WorkerLoop() {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || (batch_ != seen && job_ != nullptr); });
            if (stopping_) return;
            seen = batch_;
        }
        Drain();
    }
}

}  // namespace pulsereel
