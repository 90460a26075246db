#include "platform/testing/SystemCounters.h"
#include "platform/win32/Counters.h"

namespace platform::testing {

std::uint64_t FileOpenCount() { return win32::fileCallCounts.opens; }

std::uint64_t FileReadCount() { return win32::fileCallCounts.reads; }

}  // namespace platform::testing
