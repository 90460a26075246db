#pragma once
// The class library's basic types and results, as its operations use them.
#include <cstdint>

#include "platform/Handle.h"

using BOOL = int;
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HWND = platform::WindowHandle;
using HICON = platform::IconHandle;
using HCURSOR = platform::IconHandle;
using HANDLE = platform::Handle;
using HRESULT = std::int32_t;
