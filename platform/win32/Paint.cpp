// Painting over user32; our paint record is laid out as PAINTSTRUCT.
#include "platform/Paint.h"

#include <windows.h>

#include <cstddef>

namespace platform {
namespace {
// The functions below cast our record's pointer and let the system write through it, so a
// difference in size or offset would corrupt the caller's memory or misplace fields.
static_assert(sizeof(PaintStruct) == sizeof(PAINTSTRUCT), "PaintStruct must be laid out as PAINTSTRUCT");
static_assert(offsetof(PaintStruct, rcPaint) == offsetof(PAINTSTRUCT, rcPaint),
              "PaintStruct must be laid out as PAINTSTRUCT");
static_assert(offsetof(PaintStruct, rgbReserved) == offsetof(PAINTSTRUCT, rgbReserved),
              "PaintStruct must be laid out as PAINTSTRUCT");
static_assert(sizeof(Rect) == sizeof(RECT), "Rect must be laid out as RECT");
}  // namespace

// Fills the record that EndPaint later needs, so keep it unchanged and pair the two calls while
// handling WM_PAINT. Null means no device context.
DeviceContext BeginPaint(WindowHandle window, PaintStruct* paint) {
  return ::BeginPaint(static_cast<HWND>(window), reinterpret_cast<PAINTSTRUCT*>(paint));
}

bool EndPaint(WindowHandle window, const PaintStruct* paint) {
  return ::EndPaint(static_cast<HWND>(window), reinterpret_cast<const PAINTSTRUCT*>(paint)) != FALSE;
}

bool IsIconic(WindowHandle window) { return ::IsIconic(static_cast<HWND>(window)) != FALSE; }

int GetSystemMetrics(int index) { return ::GetSystemMetrics(index); }

// Left and top come back as 0, so right and bottom are the client area's width and height.
bool GetClientRect(WindowHandle window, Rect* rect) {
  return ::GetClientRect(static_cast<HWND>(window), reinterpret_cast<RECT*>(rect)) != FALSE;
}

}  // namespace platform
