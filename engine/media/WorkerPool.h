#pragma once
// A few worker threads that run jobs in the order they were posted. Used for file
// reads and picture decoding, which must never run on the main thread. The
// threads run below normal priority, so they take the time the frames leave.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pulsereel {

class WorkerPool {
public:
    using Job = std::function<void()>;

    explicit WorkerPool(int threads);
    /// Runs the jobs still queued, then joins the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Thread-safe.
    void Post(Job job);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace pulsereel
