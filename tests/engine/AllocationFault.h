#pragma once
// Memory that runs out, for the engine's tests: while armed, every allocation
// of at least the given size fails (operator new throws, its nothrow form
// gives nullptr), as in a 32-bit process whose address space is used up.
#include <cstddef>

namespace testing_memory {

void FailAllocationsFrom(std::size_t bytes);
void StopFailingAllocations();

}  // namespace testing_memory
