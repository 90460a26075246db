// Icons and painting of the host's in-memory windows: nothing is drawn, but
// every call is checked and recorded.
#include "platform/host-windows/HostPaint.h"

#include <cstdint>
#include <map>

#include "platform/Resources.h"
#include "platform/host-windows/WindowObjects.h"

namespace platform::host {
namespace {

// The icon, context and window functions share the one PaintState that State() returns. LoadIconW
// hands out icon handles and BeginPaint opens a context; DrawIcon records a draw only when given
// both, and EndPaint closes the context again. A test sets minimised states and client rectangles
// through the platform::host functions, and IsIconic and GetClientRect read them back for windows
// that still exist.
struct PaintState {
  std::map<WindowHandle, bool> iconic;
  std::map<WindowHandle, Rect> clientRects;
  std::map<std::uint32_t, IconHandle> icons;  // by resource id: loaded once
  std::vector<DrawnIcon> drawn;
  std::map<DeviceContext, WindowHandle> openContexts;
  std::uintptr_t next = 0x7000;
};

PaintState& State() {
  static PaintState state;
  return state;
}

bool IsIcon(IconHandle icon) {
  // The map is keyed by resource id, so a handle has to be searched for among the values.
  for (const auto& entry : State().icons)
    if (entry.second == icon) return true;
  return false;
}

}  // namespace

void SetIconic(WindowHandle window, bool iconic) { State().iconic[window] = iconic; }

void SetClientRect(WindowHandle window, const Rect& rect) { State().clientRects[window] = rect; }

const std::vector<DrawnIcon>& DrawIconLog() { return State().drawn; }

int OpenPaintContexts() { return static_cast<int>(State().openContexts.size()); }

void ClearPaintLog() { State().drawn.clear(); }

}  // namespace platform::host

namespace platform {

using host::State;

IconHandle LoadIconW(int resourceId) {
  const auto id = static_cast<std::uint32_t>(resourceId);
  auto found = State().icons.find(id);
  if (found != State().icons.end()) return found->second;
  // Only a group icon that the resources hold, with at least one image.
  const ResourceBytes group = FindResourceBytes(RT_GROUP_ICON, id);
  if (!group.data || group.size < 6) return nullptr;
  // Icons and device contexts draw on the same counter, so an icon never equals a context; the
  // first handle given is 0x7004.
  const IconHandle icon = reinterpret_cast<IconHandle>(State().next += 4);
  State().icons[id] = icon;
  return icon;
}

bool DrawIcon(DeviceContext dc, int x, int y, IconHandle icon) {
  if (!State().openContexts.count(dc) || !host::IsIcon(icon)) return false;
  State().drawn.push_back(host::DrawnIcon{dc, x, y, icon});
  return true;
}

DeviceContext BeginPaint(WindowHandle window, PaintStruct* paint) {
  if (!host::LookupWindow(window) || !paint) return nullptr;
  const DeviceContext dc = reinterpret_cast<DeviceContext>(State().next += 4);
  State().openContexts[dc] = window;
  *paint = PaintStruct{};
  paint->hdc = dc;
  GetClientRect(window, &paint->rcPaint);
  return dc;
}

bool EndPaint(WindowHandle window, const PaintStruct* paint) {
  if (!paint) return false;
  auto found = State().openContexts.find(paint->hdc);
  // The context must have been opened for this same window, and closing it twice fails, since the
  // first call erased its entry.
  if (found == State().openContexts.end() || found->second != window) return false;
  State().openContexts.erase(found);
  return true;
}

bool IsIconic(WindowHandle window) {
  auto found = State().iconic.find(window);
  // SetIconic takes any handle, so the window's existence is checked here; a destroyed window is
  // not minimised whatever its flag says.
  return host::LookupWindow(window) && found != State().iconic.end() && found->second;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    default:
      return 0;
  }
}

bool GetClientRect(WindowHandle window, Rect* rect) {
  if (!host::LookupWindow(window) || !rect) return false;
  // Looked up with find, since operator[] would add an entry for a window that no test has set.
  auto found = State().clientRects.find(window);
  *rect = found != State().clientRects.end() ? found->second : Rect{0, 0, 0, 0};
  return true;
}

}  // namespace platform
