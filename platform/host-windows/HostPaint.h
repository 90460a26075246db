#pragma once
// What the host's painting and icons offer tests beyond the Windows services:
// a window's minimised state and client area are set by the test, and every
// icon drawn is recorded.
#include <vector>

#include "platform/Handle.h"
#include "platform/Icon.h"
#include "platform/Paint.h"

namespace platform::host {

// Not minimised until a test says so.
void SetIconic(WindowHandle window, bool iconic);
// An empty rectangle until a test sets one.
void SetClientRect(WindowHandle window, const Rect& rect);

struct DrawnIcon {
  DeviceContext dc;
  int x;
  int y;
  IconHandle icon;
};
// Every DrawIcon call since the last ClearPaintLog, oldest first.
const std::vector<DrawnIcon>& DrawIconLog();
// How many paint contexts are open (BeginPaint without EndPaint).
int OpenPaintContexts();
void ClearPaintLog();

}  // namespace platform::host
