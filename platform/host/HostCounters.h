#pragma once
// Counts of the system calls the host layer makes, for tests that hold code
// to a budget (platform/testing/SystemCounters.h gives the portable ones).
#include <cstdint>

namespace platform::host {

struct CallCounters {
  std::uint64_t listingStats = 0;  // stat calls made by folder listings
  std::uint64_t fileStats = 0;     // stat calls made by the file functions
};

CallCounters& Counters();

}  // namespace platform::host
