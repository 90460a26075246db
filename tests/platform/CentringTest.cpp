// The centring rule as plain arithmetic: over what, inside which work area,
// and what happens where the window does not fit. The dialog tests see it
// applied on the system's own work area.
#include <gtest/gtest.h>

#include "platform/Centring.h"

namespace {

using platform::Rect;

TEST(CentringTest, CentredOverItsCentreAndKeptInsideTheWorkArea) {
  struct Case {
    const char* what;
    Rect self, centre, area;
    std::int32_t x, y;
  };
  const Rect screen{0, 0, 1024, 768};
  const Case cases[] = {
      {"on the whole work area", {0, 0, 564, 288}, screen, screen, 230, 240},
      {"a work area away from the screen's corner",
       {0, 0, 564, 288},
       {100, 40, 900, 700},
       {100, 40, 900, 700},
       218,
       226},
      {"odd sizes: each half truncated", {0, 0, 417, 132}, {100, 100, 601, 351}, screen, 142, 159},
      {"too wide and too high: the area's top-left corner",
       {0, 0, 564, 288},
       {20, 10, 420, 210},
       {20, 10, 420, 210},
       20,
       10},
      {"over an owner near the bottom right", {0, 0, 417, 132}, {836, 672, 1400, 960}, screen, 607, 636},
      {"over an owner beyond the top left", {0, 0, 417, 132}, {-564, -288, 0, 0}, screen, 0, 0},
      {"a negative centre truncates toward zero",
       {0, 0, 10, 10},
       {-101, -101, 0, 0},
       {-200, -200, 0, 0},
       -55,
       -55},
  };
  for (const Case& c : cases) {
    const platform::Origin origin = platform::CentredOrigin(c.self, c.centre, c.area);
    EXPECT_EQ(origin.x, c.x) << c.what;
    EXPECT_EQ(origin.y, c.y) << c.what;
  }
}

}  // namespace
