// System menus of the host's windows: one per dialog with a system menu,
// made at the first request with the items Windows gives a fixed-size dialog,
// and dropped with its window.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Menu.h"
#include "platform/host-windows/WindowObjects.h"

namespace platform {
namespace {

constexpr std::uint32_t kStyleSystemMenu = 0x00080000;  // WS_SYSMENU
constexpr std::uint32_t kMove = 0xF010;                 // SC_MOVE

struct MenuItem {
  std::uint32_t flags;
  std::uintptr_t id;
  std::u16string text;
};

struct SystemMenu {
  WindowHandle window;
  std::vector<MenuItem> items;
};

// Handles are numbers that are never reused, as the windows' are.
struct Menus {
  std::map<MenuHandle, SystemMenu> byHandle;
  std::map<WindowHandle, MenuHandle> byWindow;
  std::uintptr_t next = 0x5000;
};

Menus& Table() {
  static Menus menus;
  return menus;
}

// Forgets the menus of windows that are gone.
void DropStale() {
  Menus& t = Table();
  for (auto it = t.byWindow.begin(); it != t.byWindow.end();) {
    if (host::LookupWindow(it->first)) {
      ++it;
      continue;
    }
    t.byHandle.erase(it->second);
    it = t.byWindow.erase(it);
  }
}

SystemMenu* Find(MenuHandle menu) {
  DropStale();
  auto it = Table().byHandle.find(menu);
  return it == Table().byHandle.end() ? nullptr : &it->second;
}

const MenuItem* ItemAt(MenuHandle menu, int position) {
  SystemMenu* m = Find(menu);
  if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return nullptr;
  return &m->items[static_cast<std::size_t>(position)];
}

}  // namespace

MenuHandle GetSystemMenu(WindowHandle window, bool revert) {
  DropStale();
  host::Window* w = host::LookupWindow(window);
  if (!w || !(w->style & kStyleSystemMenu)) return nullptr;
  Menus& t = Table();
  auto found = t.byWindow.find(window);
  if (found != t.byWindow.end()) {
    if (!revert) return found->second;
    t.byHandle.erase(found->second);
    t.byWindow.erase(found);
    return nullptr;
  }
  if (revert) return nullptr;
  const MenuHandle handle = reinterpret_cast<MenuHandle>(t.next += 4);
  t.byHandle[handle] = SystemMenu{
      window, {{MF_STRING, kMove, u"&Move"}, {MF_SEPARATOR, 0, u""}, {MF_STRING, SC_CLOSE, u"&Close\tAlt+F4"}}};
  t.byWindow[window] = handle;
  return handle;
}

bool AppendMenuW(MenuHandle menu, std::uint32_t flags, std::uintptr_t id, const char16_t* text) {
  SystemMenu* m = Find(menu);
  if (!m) return false;
  const bool separator = (flags & MF_SEPARATOR) != 0;
  m->items.push_back(MenuItem{flags, separator ? 0 : id, separator || !text ? u"" : text});
  return true;
}

int GetMenuItemCount(MenuHandle menu) {
  SystemMenu* m = Find(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

std::uint32_t GetMenuItemID(MenuHandle menu, int position) {
  const MenuItem* item = ItemAt(menu, position);
  return item ? static_cast<std::uint32_t>(item->id) : 0xFFFFFFFFu;
}

int GetMenuStringW(MenuHandle menu, std::uint32_t item, char16_t* text, int capacity, std::uint32_t flags) {
  const MenuItem* found = nullptr;
  if (flags & MF_BYPOSITION) {
    found = ItemAt(menu, static_cast<int>(item));
  } else if (SystemMenu* m = Find(menu)) {
    for (const MenuItem& i : m->items)
      if (!(i.flags & MF_SEPARATOR) && i.id == item) found = &i;
  }
  if (!found || (found->flags & MF_SEPARATOR)) return 0;
  if (!text || capacity <= 0) return static_cast<int>(found->text.size());
  const std::size_t n = std::min(found->text.size(), static_cast<std::size_t>(capacity - 1));
  found->text.copy(text, n);
  text[n] = u'\0';
  return static_cast<int>(n);
}

bool IsMenuSeparator(MenuHandle menu, int position) {
  const MenuItem* item = ItemAt(menu, position);
  return item && (item->flags & MF_SEPARATOR) != 0;
}

}  // namespace platform
