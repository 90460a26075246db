// The tick count over the monotonic clock.
#include "platform/Clock.h"

#include <time.h>

namespace platform {

// Both counts join the seconds and nanoseconds of CLOCK_MONOTONIC in 64 bits, so setting the wall
// clock does not move them.
std::uint64_t GetTickCount64() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

// Fractions are cut off: 2 s and 1999 ns give 2000001.
std::uint64_t GetMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
}

}  // namespace platform
