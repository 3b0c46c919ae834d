#pragma once
// The most memory this process has held so far (its peak resident set), for
// benchmarks that report what a whole flow needed.

#include <sys/resource.h>

namespace pulsereel::bench {

inline double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace pulsereel::bench
