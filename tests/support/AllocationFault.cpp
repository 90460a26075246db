// The replaceable allocation functions of this test program, over malloc, so
// that a test can make large allocations fail.
#include "support/AllocationFault.h"

#include <cstdlib>
#include <new>

namespace {

std::size_t failFrom = 0;  // 0: nothing fails
bool once = false;
bool failed = false;

// All forms of operator new come through here. With failFrom at 1000, a request for 999 bytes
// reaches malloc and one for 1000 gives nullptr, which the throwing forms turn into bad_alloc.
void* Allocate(std::size_t bytes) {
  if (failFrom != 0 && bytes >= failFrom) {
    // Disarmed before returning, so whatever the caller allocates while handling the failure
    // succeeds.
    if (once) failFrom = 0;
    failed = true;
    return nullptr;
  }
  // malloc(0) may return nullptr, which would look like exhausted memory; one byte avoids that.
  return std::malloc(bytes ? bytes : 1);
}

}  // namespace

namespace testing_memory {

void FailAllocationsFrom(std::size_t bytes) {
  failFrom = bytes;
  once = false;
  failed = false;
}
void FailNextAllocationFrom(std::size_t bytes) {
  FailAllocationsFrom(bytes);
  // Set last, because FailAllocationsFrom clears it.
  once = true;
}
// Leaves failed alone, so a test can disarm first and ask afterwards.
void StopFailingAllocations() { failFrom = 0; }
bool AnAllocationFailed() { return failed; }

}  // namespace testing_memory

void* operator new(std::size_t bytes) {
  if (void* p = Allocate(bytes)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t bytes) {
  if (void* p = Allocate(bytes)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
