#pragma once
// Counts heap allocations, for benchmarks that must show none per frame.
// Linking this replaces the global operator new of the benchmark program.

namespace pulsereel::bench {

/// Allocations made so far by the whole program.
long AllocationCount();

}  // namespace pulsereel::bench
