// Menus are the system's to show and to judge: the host's windows have no
// system menu, so the dialog adds no items here, and the menu the program
// builds is checked under Wine.
#include "platform/Menu.h"

namespace platform {

MenuHandle GetSystemMenu(WindowHandle, bool) { return nullptr; }

bool AppendMenuW(MenuHandle, std::uint32_t, std::uintptr_t, const char16_t*) { return false; }

int GetMenuItemCount(MenuHandle) { return -1; }

std::uint32_t GetMenuItemID(MenuHandle, int) { return ~std::uint32_t{0}; }

int GetMenuStringW(MenuHandle, std::uint32_t, char16_t* text, int capacity, std::uint32_t) {
  if (text && capacity > 0) text[0] = u'\0';
  return 0;
}

bool IsMenuSeparator(MenuHandle, int) { return false; }

}  // namespace platform
