#pragma once
// The system's tick count: a cheap clock that never goes back, for pacing
// what is shown to the user.
#include <cstdint>

namespace platform {

// Milliseconds since the system started.
std::uint64_t GetTickCount64();

}  // namespace platform
