// minizip's allocator: the nothrow new of the program (and of its tests,
// which can make it fail), noting every failure.
#include "archive/MinizipMemory.h"

#include <new>

namespace {
bool ranOut = false;
}  // namespace

extern "C" void* QuorbelMinizipAllocate(size_t bytes) {
  void* block = ::operator new(bytes ? bytes : 1, std::nothrow);
  if (!block) ranOut = true;
  return block;
}

extern "C" void QuorbelMinizipFree(void* block) { ::operator delete(block); }

bool MinizipRanOutOfMemory() { return ranOut; }
void ForgetMinizipShortage() { ranOut = false; }
