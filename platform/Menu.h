#pragma once
// Menus: a window's system menu and the items appended to it.
#include <cstdint>

#include "platform/Handle.h"

namespace platform {

using MenuHandle = void*;

constexpr std::uint32_t MF_STRING = 0x0000;
constexpr std::uint32_t MF_BYCOMMAND = 0x0000;
constexpr std::uint32_t MF_BYPOSITION = 0x0400;
constexpr std::uint32_t MF_SEPARATOR = 0x0800;

// The window's system menu (revert false), or null when it has none.
MenuHandle GetSystemMenu(WindowHandle window, bool revert);
// Appends a separator (MF_SEPARATOR) or a text item with its command id.
bool AppendMenuW(MenuHandle menu, std::uint32_t flags, std::uintptr_t id, const char16_t* text);

// Reading a menu back: item count, the command id at a position (0 for a
// separator, -1 for none), the text at a position (its length; 0 when none).
int GetMenuItemCount(MenuHandle menu);
std::uint32_t GetMenuItemID(MenuHandle menu, int position);
int GetMenuStringW(MenuHandle menu, std::uint32_t item, char16_t* text, int capacity, std::uint32_t flags);
// Whether the item at a position is a separator.
bool IsMenuSeparator(MenuHandle menu, int position);

}  // namespace platform
