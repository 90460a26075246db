/*
 * Centres one rectangle's size over another's midpoint, then clamps each axis on its own.
 */
#include "platform/Centring.h"

namespace platform {

Origin CentredOrigin(const Rect& self, const Rect& centre, const Rect& area) {
  const std::int32_t width = self.right - self.left, height = self.bottom - self.top;
  std::int32_t x = (centre.left + centre.right) / 2 - width / 2;
  std::int32_t y = (centre.top + centre.bottom) / 2 - height / 2;
  // A window 200 wide centred over 0 to 100 gets -50, raised to 0 when the area starts there.
  if (x < area.left) x = area.left;
  else if (x + width > area.right) x = area.right - width;
  if (y < area.top) y = area.top;
  else if (y + height > area.bottom) y = area.bottom - height;
  return Origin{x, y};
}

}  // namespace platform
