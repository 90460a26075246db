#pragma once
// What the host's one monitor offers tests beyond the Windows services: its
// work area, which a test sets as the system's settings would.
#include "platform/Paint.h"

namespace platform::host {

// 0, 0, 1024, 768 until a test sets another: what Wine's display gives.
void SetWorkArea(const Rect& area);

}  // namespace platform::host
