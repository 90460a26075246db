// The window table and the operations on any window: texts, enabled and
// visible states, dialog items, direct sends and destruction.
#include "platform/host-windows/WindowObjects.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/File.h"
#include "platform/Icon.h"
#include "platform/host/HostErrors.h"

namespace platform::host {
namespace {

// Each window lives in one process-wide table, and the public calls reach it by looking its handle
// up there. Text calls travel as messages through SendMessageW to the procedure for the window's
// kind, while styles, ids and ownership are read straight from the Window. DefaultProcedure
// answers text, icon and closing messages, and closing ends in DestroyWindow. A procedure may
// destroy windows while it runs, so a Window pointer held across a send has to be looked up again.
// Nothing locks the table, so its users must stay on one thread.
constexpr std::uint32_t kErrorInvalidIndex = 1413;  // ERROR_INVALID_INDEX

struct WindowTable {
  std::unordered_map<std::uintptr_t, std::unique_ptr<Window>> windows;
  // Starts above zero so that no window gets the null handle, and only grows: 0x10010, then
  // 0x10014, then 0x10018.
  std::uintptr_t next = 0x10010;
  // Null or a top-level window; SetActiveWindow resolves a control to its top before storing.
  WindowHandle active = nullptr;
};

WindowTable& Table() {
  static WindowTable table;
  return table;
}

// The last error changes only on failure; a successful lookup leaves it as it was.
Window* Valid(WindowHandle handle) {
  Window* window = LookupWindow(handle);
  if (!window) SetLastError(kErrorInvalidWindowHandle);
  return window;
}

}  // namespace

// The table owns the Window through a unique_ptr, so the returned pointer survives rehashing and
// dies only with ForgetWindow. An unknown parent is stored but gets no child entry.
Window* NewWindow(WindowKind kind, WindowHandle parent) {
  WindowTable& table = Table();
  auto window = std::make_unique<Window>();
  const std::uintptr_t value = table.next;
  table.next += 4;
  window->handle = reinterpret_cast<WindowHandle>(value);
  window->kind = kind;
  window->parent = parent;
  Window* raw = window.get();
  table.windows.emplace(value, std::move(window));
  if (Window* up = LookupWindow(parent)) up->children.push_back(raw->handle);
  return raw;
}

Window* LookupWindow(WindowHandle handle) {
  if (!handle) return nullptr;
  WindowTable& table = Table();
  auto it = table.windows.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == table.windows.end() ? nullptr : it->second.get();
}

// Frees the Window, so raw pointers to it dangle from here on. It does not unlink the handle from
// its parent or from the active window; DestroyWindow does that first.
void ForgetWindow(WindowHandle handle) {
  WindowTable& table = Table();
  table.windows.erase(reinterpret_cast<std::uintptr_t>(handle));
}

void ActivateOwner(WindowHandle leaving) {
  const Window* w = LookupWindow(leaving);
  const Window* owner = w ? LookupWindow(w->owner) : nullptr;
  // An owner that is itself being destroyed is passed over, so closing it along with its popups
  // leaves no window active instead of the dying one.
  const bool usable =
      owner && !owner->destroying && (owner->style & kStyleVisible) && !(owner->style & kStyleDisabled);
  SetActiveWindow(usable ? w->owner : nullptr);
}

// Gives a copy of the handles, so the caller can destroy windows while walking it. The order is
// that of the hash table, not of creation.
std::vector<WindowHandle> OwnedWindows(WindowHandle owner) {
  std::vector<WindowHandle> owned;
  for (const auto& entry : Table().windows)
    if (entry.second->owner == owner) owned.push_back(entry.second->handle);
  return owned;
}

std::vector<WindowHandle> TopLevelWindows() {
  std::vector<WindowHandle> found;
  for (const auto& entry : Table().windows)
    if (!entry.second->parent) found.push_back(entry.second->handle);
  return found;
}

// Null when the handle, or a parent on the way up, is no longer in the table.
WindowHandle TopLevelOf(WindowHandle window) {
  Window* w = LookupWindow(window);
  while (w && w->parent) w = LookupWindow(w->parent);
  return w ? w->handle : nullptr;
}

// Compares parents only, so a window is not its own descendant, and ownership does not count.
bool IsDescendant(WindowHandle ancestor, WindowHandle window) {
  for (Window* w = LookupWindow(window); w; w = LookupWindow(w->parent))
    if (w->parent == ancestor) return true;
  return false;
}

std::intptr_t CallWindowProcedure(WindowHandle handle, std::uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam) {
  Window* window = LookupWindow(handle);
  if (!window) return 0;
  if (window->kind == WindowKind::kDialog) return DialogWindowProcedure(handle, message, wParam, lParam);
  return ControlProcedure(handle, message, wParam, lParam);
}

std::intptr_t DefaultProcedure(WindowHandle handle, std::uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam) {
  Window* window = LookupWindow(handle);
  if (!window) return 0;
  switch (message) {
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      window->text = text ? text : u"";
      return 1;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      if (wParam == 0 || !buffer) return 0;
      // wParam counts the terminator: "Hello" with a capacity of 4 copies 3 units, ends them with
      // a NUL and returns 3. The zero check above keeps wParam - 1 from wrapping.
      const std::size_t n = std::min<std::size_t>(window->text.size(), wParam - 1);
      window->text.copy(buffer, n);
      buffer[n] = u'\0';
      return static_cast<std::intptr_t>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<std::intptr_t>(window->text.size());
    case WM_SETICON: {
      // The icon it replaces; other kinds than small and big are not kept.
      if (wParam > ICON_BIG) return 0;
      const std::intptr_t previous = window->icons[wParam];
      window->icons[wParam] = lParam;
      return previous;
    }
    case WM_GETICON:
      return wParam <= ICON_BIG ? window->icons[wParam] : 0;
    case WM_SYSCOMMAND:
      // The low four bits are masked off because the system uses them itself, so 0xF063 still
      // matches SC_CLOSE (0xF060). Sending WM_CLOSE instead of destroying here lets the window's
      // own procedure see it first.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageW(handle, WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE:
      // The Window may be freed by this call, so the local pointer must not be used after it.
      DestroyWindow(handle);
      return 0;
    default:
      return 0;
  }
}

}  // namespace platform::host

namespace platform {

using host::LookupWindow;
using host::Valid;
using host::Window;

std::intptr_t SendMessageW(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam) {
  if (!Valid(window)) return 0;
  return host::CallWindowProcedure(window, message, wParam, lParam);
}

bool SetWindowTextW(WindowHandle window, const char16_t* text) {
  if (!Valid(window)) return false;
  return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<std::intptr_t>(text)) != 0;
}

int GetWindowTextLengthW(WindowHandle window) {
  if (!Valid(window)) return 0;
  return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
}

int GetWindowTextW(WindowHandle window, char16_t* buffer, int capacity) {
  // Emptied before the handle is checked, so a caller that ignores the result still reads a
  // terminated text after a failure.
  if (capacity > 0 && buffer) buffer[0] = u'\0';
  if (!Valid(window) || capacity <= 0 || !buffer) return 0;
  return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<std::uintptr_t>(capacity),
                                       reinterpret_cast<std::intptr_t>(buffer)));
}

// The result is the earlier disabled state, not success: false means the window was enabled or the
// handle was invalid.
bool EnableWindow(WindowHandle window, bool enable) {
  Window* w = Valid(window);
  if (!w) return false;
  const bool wasDisabled = (w->style & host::kStyleDisabled) != 0;
  if (enable) w->style &= ~host::kStyleDisabled;
  else w->style |= host::kStyleDisabled;
  return wasDisabled;
}

bool IsWindowEnabled(WindowHandle window) {
  Window* w = Valid(window);
  return w && !(w->style & host::kStyleDisabled);
}

bool IsWindowVisible(WindowHandle window) {
  // Visible only while every window up to the top is.
  Window* w = Valid(window);
  if (!w) return false;
  // Follows parents, not owners: a dialog can be visible while its owner is hidden.
  for (; w; w = LookupWindow(w->parent))
    if (!(w->style & host::kStyleVisible)) return false;
  return true;
}

// Looks at direct children only, in the order they were added; with duplicate ids the first wins.
WindowHandle GetDlgItem(WindowHandle dialog, int id) {
  Window* w = Valid(dialog);
  if (!w) return nullptr;
  for (WindowHandle child : w->children) {
    Window* c = LookupWindow(child);
    if (c && c->id == id) return child;
  }
  SetLastError(host::kErrorControlIdNotFound);
  return nullptr;
}

int GetDlgCtrlID(WindowHandle window) {
  Window* w = Valid(window);
  return w ? w->id : 0;
}

bool IsWindow(WindowHandle window) { return LookupWindow(window) != nullptr; }

WindowHandle GetWindow(WindowHandle window, std::uint32_t relation) {
  Window* w = Valid(window);
  if (!w || relation != GW_OWNER) return nullptr;
  return w->parent ? nullptr : w->owner;
}

WindowHandle GetParent(WindowHandle window) {
  Window* w = Valid(window);
  if (!w) return nullptr;
  return w->parent ? w->parent : w->owner;
}

// A result of 0 can be a real style value; only the last error tells it from a failure.
std::int32_t GetWindowLongW(WindowHandle window, int index) {
  Window* w = Valid(window);
  if (!w) return 0;
  if (index == GWL_STYLE) return static_cast<std::int32_t>(w->style);
  if (index == GWL_EXSTYLE) return static_cast<std::int32_t>(w->exStyle);
  SetLastError(host::kErrorInvalidIndex);
  return 0;
}

// The remembered popup may have been destroyed since; its handle then finds nothing, and the
// window itself is the answer.
WindowHandle GetLastActivePopup(WindowHandle window) {
  Window* w = Valid(window);
  if (!w) return nullptr;
  return LookupWindow(w->lastActivePopup) ? w->lastActivePopup : window;
}

WindowHandle GetActiveWindow() { return host::Table().active; }

WindowHandle SetActiveWindow(WindowHandle window) {
  host::WindowTable& table = host::Table();
  const WindowHandle before = table.active;
  if (!window) {
    table.active = nullptr;
    return before;
  }
  // Activation goes to the top-level window; each of its owners remembers it.
  const WindowHandle top = host::TopLevelOf(window);
  // An unknown window has a null top, which fails here with the error set and the active window
  // unchanged.
  if (!Valid(top)) return nullptr;
  table.active = top;
  // If A owns B and B owns C, activating C records C in all three.
  for (Window* w = LookupWindow(top); w; w = LookupWindow(w->owner)) w->lastActivePopup = top;
  return before;
}

bool DestroyWindow(WindowHandle window) {
  Window* w = Valid(window);
  if (!w) return false;
  // A procedure can ask for the same destruction again while it runs; the flag ends that inner
  // call, so WM_DESTROY is sent once.
  if (w->destroying) return true;
  w->destroying = true;
  // Owned windows go first; then, as on Windows, the window hears WM_DESTROY
  // before its children do.
  for (WindowHandle owned : host::OwnedWindows(window)) DestroyWindow(owned);
  SendMessageW(window, WM_DESTROY, 0, 0);
  w = LookupWindow(window);
  if (!w) return true;
  // Copied because each child erases itself from this list as it is destroyed.
  const std::vector<WindowHandle> children = w->children;
  for (WindowHandle child : children) DestroyWindow(child);
  w = LookupWindow(window);
  if (!w) return true;
  if (Window* parent = LookupWindow(w->parent)) {
    auto& siblings = parent->children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
      if (*it == window) {
        siblings.erase(it);
        break;
      }
    }
  }
  host::RemovePostedMessages(window);
  // Must come before ForgetWindow, since ActivateOwner reads the owner from this window's entry.
  if (host::Table().active == window) host::ActivateOwner(window);
  host::ForgetWindow(window);
  return true;
}

}  // namespace platform
