#pragma once
// The system's tick count: a cheap clock that never goes back, for pacing
// what is shown to the user.
#include <cstdint>

#include "platform/LinkName.h"

namespace platform {

// Milliseconds since the system started. The test programs stand in for it
// (platform/testing/ClockDouble.cpp).
std::uint64_t GetTickCount64() QUORBEL_LINK_NAME(GetTickCount64);

// Microseconds from a fixed moment, finer than the tick count (which moves in
// steps of 10 to 16 ms on Windows): for timing a read of the file. Never held
// by a test.
std::uint64_t GetMicroseconds();

}  // namespace platform
