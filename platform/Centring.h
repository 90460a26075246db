#pragma once
// Where a window goes when it is centred: plain arithmetic, apart from the
// system calls that give its inputs.
#include <cstdint>

#include "platform/Paint.h"

namespace platform {

struct Origin {
  std::int32_t x;
  std::int32_t y;
};

// The top-left corner of a window of `self`'s size centred over `centre`
// (the halves truncated toward zero), moved wholly inside `area` where it
// fits there, its top-left corner in `area` where it does not.
Origin CentredOrigin(const Rect& self, const Rect& centre, const Rect& area);

}  // namespace platform
