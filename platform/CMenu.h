#pragma once
// The class library's menu wrapper, as the dialogs use it on a window's
// system menu.
#include "platform/Afx.h"
#include "platform/Menu.h"

using HMENU = platform::MenuHandle;

class CMenu {
 public:
  // A wrapper for the handle, or null for none. The wrapper is temporary: it
  // lasts until the next call, as the class library's temporary maps do.
  static CMenu* FromHandle(HMENU menu);

  HMENU GetSafeHmenu() const { return m_hMenu; }
  BOOL AppendMenu(UINT flags, std::uintptr_t id = 0, const char16_t* text = nullptr) {
    return platform::AppendMenuW(m_hMenu, flags, id, text) ? TRUE : FALSE;
  }

  HMENU m_hMenu = nullptr;
};
