#pragma once
// Icons of the program's resources, and drawing them.
#include <cstdint>

#include "platform/Handle.h"

namespace platform {

using DeviceContext = void*;

constexpr std::uintptr_t ICON_SMALL = 0;
constexpr std::uintptr_t ICON_BIG = 1;

// The icon of a group icon resource at the system's standard icon size, or
// null when there is none. Loaded once; the system keeps it for the process.
IconHandle LoadIconW(int resourceId);
bool DrawIcon(DeviceContext dc, int x, int y, IconHandle icon);

}  // namespace platform
