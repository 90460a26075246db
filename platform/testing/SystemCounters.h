#pragma once
// Counts of system calls made through the platform layer, for tests that hold
// the reader to its budget of reads.
#include <cstdint>

namespace platform::testing {

std::uint64_t FileOpenCount();
std::uint64_t FileReadCount();

}  // namespace platform::testing
