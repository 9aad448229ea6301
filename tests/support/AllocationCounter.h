// Counts heap allocations while a test or benchmark asks it to, so that "allocates nothing per call" is
// checked rather than hoped for. The counting replacement of operator new lives in
// AllocationCounter.cpp and costs nothing while it is off.
#pragma once

namespace voxtest {

void startCountingAllocations();
// The allocations since the start, and counting stops.
long stopCountingAllocations();
// The allocations since the start, counting on.
long countedAllocations();

}  // namespace voxtest
