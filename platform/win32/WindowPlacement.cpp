// Window rectangles and monitors over user32; our rectangle is laid out as RECT.
#include "platform/WindowPlacement.h"

#include <windows.h>

namespace platform {

bool GetWindowRect(WindowHandle window, Rect* rect) {
  // Screen coordinates, with right and bottom just outside the window: width is right minus left.
  return ::GetWindowRect(static_cast<HWND>(window), reinterpret_cast<RECT*>(rect)) != FALSE;
}

bool SetWindowPos(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy,
                  std::uint32_t flags) {
  // The null insert-after handle equals HWND_TOP, so the window is raised unless flags hold
  // SWP_NOZORDER.
  return ::SetWindowPos(static_cast<HWND>(window), nullptr, x, y, cx, cy, flags) != FALSE;
}

bool GetMonitorWorkArea(WindowHandle window, Rect* area) {
  // Without a window the primary monitor is used; a window outside every monitor gets the nearest.
  HMONITOR monitor = window ? ::MonitorFromWindow(static_cast<HWND>(window), MONITOR_DEFAULTTONEAREST)
                            : ::MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  // On failure area stays untouched.
  if (!monitor || !::GetMonitorInfoW(monitor, &info)) return false;
  *area = Rect{info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
  return true;
}

}  // namespace platform
