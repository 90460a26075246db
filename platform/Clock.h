#pragma once
// The system's tick count: a cheap clock that never goes back, for pacing
// what is shown to the user.
#include <cstdint>

#include "platform/LinkName.h"

namespace platform {

// Milliseconds since the system started. The test programs stand in for it
// (platform/testing/ClockDouble.cpp).
std::uint64_t GetTickCount64() QUORBEL_LINK_NAME(GetTickCount64);

}  // namespace platform
