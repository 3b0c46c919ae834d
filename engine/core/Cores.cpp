#include "engine/core/Cores.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace pulsereel {

int AvailableCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void RunBelowFrames() {
    // Per thread on Linux: the id of the calling thread names only it. Relative to
    // the thread's own (inherited) niceness, so a process started niced stays ordered.
    constexpr int kBelowFrames = 10, kLowest = 19;
    const auto self = static_cast<id_t>(gettid());
    (void)setpriority(PRIO_PROCESS, self, std::min(getpriority(PRIO_PROCESS, self) + kBelowFrames, kLowest));
}

}  // namespace pulsereel
