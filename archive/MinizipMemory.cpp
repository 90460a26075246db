// minizip's allocator: the nothrow new of the program (and of its tests,
// which can make it fail), noting every failure in the shortage record.
#include "archive/MinizipMemory.h"

#include <new>

#include "platform/MemoryShortage.h"

extern "C" void* QuorbelMinizipAllocate(size_t bytes) {
  void* block = ::operator new(bytes ? bytes : 1, std::nothrow);
  if (!block) platform::NoteMemoryShortage();
  return block;
}

extern "C" void QuorbelMinizipFree(void* block) { ::operator delete(block); }
