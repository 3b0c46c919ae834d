/*
 * Swaps the pending tasks out under the lock and runs them after releasing it, so a task can
 * itself call Post without deadlocking.
 */
#include "engine/core/MainThreadQueue.h"

namespace pulsereel {

void MainThreadQueue::Post(Task task) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(task));
}

void MainThreadQueue::Drain() {
    std::vector<Task> tasks;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(pending_);
    }
    for (Task& task : tasks) task();
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace pulsereel
