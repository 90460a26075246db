// The process's error mode over kernel32.
#include "platform/ErrorMode.h"

#include <windows.h>

namespace platform {

std::uint32_t GetErrorMode() { return ::GetErrorMode(); }

std::uint32_t SetErrorMode(std::uint32_t mode) { return ::SetErrorMode(mode); }

}  // namespace platform
