#include "platform/CMenu.h"

CMenu* CMenu::FromHandle(HMENU menu) {
  if (!menu) return nullptr;
  // One shared object serves each call, so an earlier pointer shows the newest menu.
  static CMenu temporary;
  temporary.m_hMenu = menu;
  return &temporary;
}
