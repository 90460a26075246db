#pragma once
// Painting a window: the paint context, the minimised state, the client area
// and the system's icon size.
#include <cstdint>

#include "platform/Handle.h"
#include "platform/Icon.h"

namespace platform {

struct Rect {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};

// The layout of the Win32 record, so that it crosses as is.
struct PaintStruct {
  DeviceContext hdc;
  std::int32_t fErase;
  Rect rcPaint;
  std::int32_t fRestore;
  std::int32_t fIncUpdate;
  std::uint8_t rgbReserved[32];
};

constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;

DeviceContext BeginPaint(WindowHandle window, PaintStruct* paint);
bool EndPaint(WindowHandle window, const PaintStruct* paint);
bool IsIconic(WindowHandle window);
int GetSystemMetrics(int index);
bool GetClientRect(WindowHandle window, Rect* rect);

}  // namespace platform
