#pragma once
// How often the file wrappers reached the system, for the tests' read budgets.
#include <cstdint>

namespace platform::win32 {

struct FileCallCounts {
  std::uint64_t opens;
  std::uint64_t reads;
};
// The program has one thread; plain counters are enough.
extern FileCallCounts fileCallCounts;

}  // namespace platform::win32
