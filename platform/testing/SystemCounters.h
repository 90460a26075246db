#pragma once
// Counts of system calls made through the platform layer, for tests that hold
// the reader to its budget of reads and the report to pieces of bounded size;
// and a disk that fills up, for tests of what a failed write leaves behind.
#include <cstdint>

namespace platform::testing {

std::uint64_t FileOpenCount();
// Reads of either kind (ReadFile, ReadFileAt), on any thread, and the bytes
// they gave.
std::uint64_t FileReadCount();
std::uint64_t FileReadBytes();

// The largest size asked of a single WriteFile since the last reset, in bytes.
std::uint32_t LargestWriteSize();
void ResetLargestWriteSize();

// After `room` more bytes every write fails as on a full disk
// (ERROR_DISK_FULL), having written what still fitted.
void LimitDiskRoom(std::uint64_t room);
void UnlimitDiskRoom();

}  // namespace platform::testing
