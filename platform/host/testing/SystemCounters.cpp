/*
 * Reads and sets the host's shared counters directly. Opens and reads are never reset here, so a
 * test compares values before and after; the largest write can be reset.
 */
#include "platform/testing/SystemCounters.h"

#include "platform/host/HostCounters.h"

namespace platform::testing {

std::uint64_t FileOpenCount() { return host::Counters().fileOpens; }

std::uint64_t FileReadCount() { return host::Counters().fileReads; }

std::uint32_t LargestWriteSize() { return host::Counters().largestWrite; }

void ResetLargestWriteSize() { host::Counters().largestWrite = 0; }

void LimitDiskRoom(std::uint64_t room) { host::Counters().diskRoom = room; }

// The largest 64-bit value stands for no limit.
void UnlimitDiskRoom() { host::Counters().diskRoom = ~std::uint64_t{0}; }

}  // namespace platform::testing
