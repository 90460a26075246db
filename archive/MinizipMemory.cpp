// minizip's allocator: the nothrow new of the program (and of its tests,
// which can make it fail), noting every failure as the reader's shortage.
#include "archive/MinizipMemory.h"

#include <new>

#include "archive/ReaderShortage.h"

namespace {
std::uint32_t shortages = 0;
}  // namespace

void NoteReaderShortage() { ++shortages; }
std::uint32_t ReaderShortages() { return shortages; }

extern "C" void* QuorbelMinizipAllocate(size_t bytes) {
  void* block = ::operator new(bytes ? bytes : 1, std::nothrow);
  if (!block) NoteReaderShortage();
  return block;
}

extern "C" void QuorbelMinizipFree(void* block) { ::operator delete(block); }
