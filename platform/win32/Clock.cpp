// The tick count over kernel32 (from Vista on).
#include "platform/Clock.h"

#include <windows.h>

namespace platform {

std::uint64_t GetTickCount64() { return ::GetTickCount64(); }

}  // namespace platform
