/*
 * Gives tests plain functions over the one shared record win32::fileCallCounts; a count is
 * whatever has built up so far, so compare two readings.
 */
#include "platform/testing/SystemCounters.h"
#include "platform/win32/Counters.h"

namespace platform::testing {

std::uint64_t FileOpenCount() { return win32::fileCallCounts.opens; }

std::uint64_t FileReadCount() { return win32::fileCallCounts.reads; }

std::uint32_t LargestWriteSize() { return win32::fileCallCounts.largestWrite; }

void ResetLargestWriteSize() { win32::fileCallCounts.largestWrite = 0; }

void LimitDiskRoom(std::uint64_t room) { win32::fileCallCounts.diskRoom = room; }

// All 64 bits set is the largest value, the widest possible limit.
void UnlimitDiskRoom() { win32::fileCallCounts.diskRoom = ~std::uint64_t{0}; }

}  // namespace platform::testing
