#pragma once
// Memory that runs out, for the engine's and the reader's tests: while
// armed, every allocation of at least the given size fails (operator new
// throws, its nothrow form gives nullptr), as in a 32-bit process whose
// address space is used up.
#include <cstddef>

namespace testing_memory {

void FailAllocationsFrom(std::size_t bytes);
// Only the next allocation of at least the given size fails; then nothing.
void FailNextAllocationFrom(std::size_t bytes);
void StopFailingAllocations();
// Whether an allocation failed since the latest FailAllocationsFrom.
bool AnAllocationFailed();

}  // namespace testing_memory
