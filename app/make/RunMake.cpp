#include "app/make/RunMake.h"

#include <cstdio>

namespace pulsereel {

int RunMake(const MakeOptions&, ProgressReporter&) {
    std::fprintf(stderr, "pulsereel: make: not yet\n");
    return 1;
}

MakeOptions DemoOptions() { return {}; }

}  // namespace pulsereel
