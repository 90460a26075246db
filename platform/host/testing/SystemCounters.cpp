#include "platform/testing/SystemCounters.h"

#include "platform/host/HostCounters.h"

namespace platform::testing {

std::uint64_t FileOpenCount() { return host::Counters().fileOpens; }

std::uint64_t FileReadCount() { return host::Counters().fileReads; }

}  // namespace platform::testing
