// The tick count over kernel32 (from Vista on).
#include "platform/Clock.h"

#include <windows.h>

namespace platform {

std::uint64_t GetTickCount64() { return ::GetTickCount64(); }

std::uint64_t GetMicroseconds() {
  // Fixed at boot: asked once.
  static const std::uint64_t perSecond = [] {
    LARGE_INTEGER frequency;
    return ::QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0
               ? static_cast<std::uint64_t>(frequency.QuadPart)
               : 0;
  }();
  LARGE_INTEGER now;
  if (perSecond == 0 || !::QueryPerformanceCounter(&now)) return ::GetTickCount64() * 1000u;
  const auto ticks = static_cast<std::uint64_t>(now.QuadPart);
  return ticks / perSecond * 1000000u + ticks % perSecond * 1000000u / perSecond;
}

}  // namespace platform
