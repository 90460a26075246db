// The tick count over kernel32 (from Vista on).
#include "platform/Clock.h"

#include <windows.h>

namespace platform {

std::uint64_t GetTickCount64() { return ::GetTickCount64(); }

std::uint64_t GetMicroseconds() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER now;
  if (!::QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0 || !::QueryPerformanceCounter(&now))
    return ::GetTickCount64() * 1000u;
  const auto ticks = static_cast<std::uint64_t>(now.QuadPart);
  const auto perSecond = static_cast<std::uint64_t>(frequency.QuadPart);
  return ticks / perSecond * 1000000u + ticks % perSecond * 1000000u / perSecond;
}

}  // namespace platform
