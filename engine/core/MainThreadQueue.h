#pragma once
// Hands work from any thread to the main thread. The engine drains its queue
// at the start of every frame, in the order the work was posted.

#include <functional>
#include <mutex>
#include <vector>

namespace pulsereel {

class MainThreadQueue {
public:
    using Task = std::function<void()>;

    /// Thread-safe; the task runs on the main thread at the start of a later frame.
    void Post(Task task);
    /// Runs every task posted before the call (tasks they post wait for the next drain).
    void Drain();
    bool Empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<Task> pending_;
};

}  // namespace pulsereel
