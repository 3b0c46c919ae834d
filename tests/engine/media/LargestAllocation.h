#pragma once
// Watches the largest single operator-new request of this test program, to prove
// that refused pictures are refused before their pixels are allocated.

#include <cstddef>

namespace pulsereel::test {

void ResetLargestAllocation();
std::size_t LargestAllocation();

}  // namespace pulsereel::test
