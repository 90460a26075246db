// Icons of the program's own resources, over user32.
#include "platform/Icon.h"

#include <windows.h>

namespace platform {

IconHandle LoadIconW(int resourceId) {
  return ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId));
}

bool DrawIcon(DeviceContext dc, int x, int y, IconHandle icon) {
  return ::DrawIcon(static_cast<HDC>(dc), x, y, static_cast<HICON>(icon)) != FALSE;
}

}  // namespace platform
