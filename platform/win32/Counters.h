#pragma once
// How often the file wrappers reached the system, for the tests' read budgets.
#include <cstdint>

namespace platform::win32 {

struct FileCallCounts {
  std::uint64_t opens;
  std::uint64_t reads;
  std::uint32_t largestWrite;  // bytes asked of one WriteFile, at most
  std::uint64_t diskRoom;      // bytes writes may still put, for tests of a full disk
};
// The program has one thread; plain counters are enough.
extern FileCallCounts fileCallCounts;

}  // namespace platform::win32
