#pragma once
// The render threads: a fixed set of workers that, together with the calling
// thread, run the numbered jobs of one batch. Which thread runs which job is
// free; the jobs must not depend on it (the tiles of a picture do not).

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pulsereel {

class RenderWorkers {
public:
    /// `threads` counts the caller too: 1 runs everything on the calling thread.
    explicit RenderWorkers(int threads);
    ~RenderWorkers();
    RenderWorkers(const RenderWorkers&) = delete;
    RenderWorkers& operator=(const RenderWorkers&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }
    /// Runs job(0) .. job(count - 1) and returns when all are done.
    void Run(int count, const std::function<void(int)>& job);

private:
    void WorkerLoop();
    void Drain();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0;
    int next_ = 0;
    int finished_ = 0;
    std::uint64_t batch_ = 0;
    bool stopping_ = false;
};

}  // namespace pulsereel
