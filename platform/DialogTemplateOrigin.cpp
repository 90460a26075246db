#include "platform/DialogTemplateOrigin.h"

#include <cstdint>
#include <cstring>

namespace platform {
namespace {

constexpr std::uint32_t kAbsAlign = 0x0001;     // DS_ABSALIGN
constexpr std::uint32_t kCenter = 0x0800;       // DS_CENTER
constexpr std::uint32_t kCenterMouse = 0x1000;  // DS_CENTERMOUSE

template <typename T>
T Read(const unsigned char* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

}  // namespace

bool TemplateWantsCentring(const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  std::uint32_t style;
  std::int16_t x, y;
  if (size >= 4 && Read<std::uint16_t>(p) == 1 && Read<std::uint16_t>(p + 2) == 0xFFFF) {
    // Version, signature, help id, extended style, style, item count, x, y.
    if (size < 22) return false;
    style = Read<std::uint32_t>(p + 12);
    x = Read<std::int16_t>(p + 18);
    y = Read<std::int16_t>(p + 20);
  } else {
    // Style, extended style, item count, x, y.
    if (size < 14) return false;
    style = Read<std::uint32_t>(p);
    x = Read<std::int16_t>(p + 10);
    y = Read<std::int16_t>(p + 12);
  }
  if (style & (kAbsAlign | kCenter | kCenterMouse)) return false;
  return x == 0 && y == 0;
}

}  // namespace platform
