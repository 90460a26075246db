// Menus over user32.
#include "platform/Menu.h"
#include "platform/win32/WideCast.h"

#include <windows.h>

namespace platform {

MenuHandle GetSystemMenu(WindowHandle window, bool revert) {
  // With revert true the system restores the default menu and returns null; only false gives a
  // handle to work on.
  return ::GetSystemMenu(static_cast<HWND>(window), revert ? TRUE : FALSE);
}

bool AppendMenuW(MenuHandle menu, std::uint32_t flags, std::uintptr_t id, const char16_t* text) {
  return ::AppendMenuW(static_cast<HMENU>(menu), flags, id, win32::Wide(text)) != FALSE;
}

int GetMenuItemCount(MenuHandle menu) { return ::GetMenuItemCount(static_cast<HMENU>(menu)); }

// A position that opens a submenu has no id and gives 0xFFFFFFFF.
std::uint32_t GetMenuItemID(MenuHandle menu, int position) {
  return ::GetMenuItemID(static_cast<HMENU>(menu), position);
}

// The flags decide whether item is a command id or a zero-based position. Capacity counts the
// terminator, so longer text is cut.
int GetMenuStringW(MenuHandle menu, std::uint32_t item, char16_t* text, int capacity, std::uint32_t flags) {
  return ::GetMenuStringW(static_cast<HMENU>(menu), item, win32::Wide(text), capacity, flags);
}

bool IsMenuSeparator(MenuHandle menu, int position) {
  MENUITEMINFOW info = {};
  // The system rejects the record unless its size is set first.
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE;
  // TRUE makes the number a position, not an id. A failed query also answers false.
  if (!::GetMenuItemInfoW(static_cast<HMENU>(menu), static_cast<UINT>(position), TRUE, &info)) return false;
  return (info.fType & MFT_SEPARATOR) != 0;
}

}  // namespace platform
