#pragma once
// The system's handles (files, listings, windows) as opaque values; what they
// point at belongs to the target's implementation.
#include <cstdint>

namespace platform {

using Handle = void*;
using WindowHandle = void*;
using IconHandle = void*;

// A handle that holds nothing, as the Windows services give it, and the number
// it is made from (which the constants check compares).
constexpr std::intptr_t kInvalidHandleNumber = -1;
inline Handle const INVALID_HANDLE_VALUE = reinterpret_cast<Handle>(kInvalidHandleNumber);

}  // namespace platform
