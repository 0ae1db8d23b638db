// Counts heap allocations, for the benchmarks and tests that prove a hot path allocates
// nothing. Using HeapAllocations() links in a replacement of the global operator new that
// counts every call; programs that don't use it keep the standard one.
#pragma once

namespace testing_support {

/// Calls of the global operator new since the program started.
long HeapAllocations();

}  // namespace testing_support
