// Window rectangles on the host's one monitor. Its work area is fixed, as
// Wine's display gives it; the centring rule's other work areas are its own
// plain cases.
#include "platform/WindowPlacement.h"

#include "platform/File.h"
#include "platform/host-windows/WindowObjects.h"
#include "platform/host/HostErrors.h"

namespace platform::host {
namespace {

constexpr Rect kWorkArea{0, 0, 1024, 768};

}  // namespace
}  // namespace platform::host

namespace platform {

bool GetWindowRect(WindowHandle window, Rect* rect) {
  host::Window* w = host::LookupWindow(window);
  if (!w || !rect) {
    SetLastError(host::kErrorInvalidWindowHandle);
    return false;
  }
  *rect = w->rect;
  return true;
}

bool SetWindowPos(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy,
                  std::uint32_t flags) {
  host::Window* w = host::LookupWindow(window);
  if (!w) {
    SetLastError(host::kErrorInvalidWindowHandle);
    return false;
  }
  Rect& r = w->rect;
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + cx;
    r.bottom = r.top + cy;
  }
  if (!(flags & SWP_NOMOVE)) {
    const std::int32_t width = r.right - r.left, height = r.bottom - r.top;
    r = Rect{x, y, x + width, y + height};
  }
  // A visible top-level window that is moved is activated too, unless told not.
  if (!(flags & SWP_NOACTIVATE) && !w->parent && (w->style & host::kStyleVisible)) SetActiveWindow(window);
  return true;
}

bool GetMonitorWorkArea(WindowHandle window, Rect* area) {
  if ((window && !host::LookupWindow(window)) || !area) {
    SetLastError(host::kErrorInvalidWindowHandle);
    return false;
  }
  *area = host::kWorkArea;
  return true;
}

}  // namespace platform
