#pragma once
// How often the host's services asked the file system about a file (the stat
// family), for tests that hold the walk and the archive's open to a budget.
// Counted by a double of those calls that the host's test programs link in
// front of the C library's (the linker's --wrap, set by quorbel_platform_testing).
#include <cstdint>

namespace platform::testing {

std::uint64_t StatCallCount();

}  // namespace platform::testing
