#pragma once
// Where windows are: their rectangles in screen coordinates, moving them, and
// the work area (the screen less the task bar) of a monitor.
#include <cstdint>

#include "platform/Handle.h"
#include "platform/Paint.h"

namespace platform {

constexpr std::uint32_t SWP_NOSIZE = 0x0001;
constexpr std::uint32_t SWP_NOMOVE = 0x0002;
constexpr std::uint32_t SWP_NOZORDER = 0x0004;
constexpr std::uint32_t SWP_NOACTIVATE = 0x0010;

bool GetWindowRect(WindowHandle window, Rect* rect);
// Moves and sizes the window; z-order is not offered (insertAfter is always null).
bool SetWindowPos(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy,
                  std::uint32_t flags);
// The work area of the monitor nearest the window, or of the primary monitor
// when the window is null.
bool GetMonitorWorkArea(WindowHandle window, Rect* area);

}  // namespace platform
