#pragma once
// The process's error mode: whether the system shows boxes of its own when a
// drive fails (no disk in the drive, a file that cannot be opened), or
// leaves the failure to the program's own handling.
#include <cstdint>

namespace platform {

// No box for a critical error (a drive not ready, a disk missing): the call
// fails and the program is told.
constexpr std::uint32_t SEM_FAILCRITICALERRORS = 0x0001;
// No box when a file cannot be found or opened.
constexpr std::uint32_t SEM_NOOPENFILEERRORBOX = 0x8000;

// GetErrorMode exists from Vista on. SetErrorMode gives the mode before.
std::uint32_t GetErrorMode();
std::uint32_t SetErrorMode(std::uint32_t mode);

}  // namespace platform
