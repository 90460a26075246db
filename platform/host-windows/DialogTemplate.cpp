#include "platform/host-windows/DialogTemplate.h"

#include <cstring>

namespace platform::host {
namespace {

// Little-endian reads with bounds; alignment is counted from the template's
// start, which the resource file keeps on a DWORD boundary.
struct Reader {
  const unsigned char* base;
  const unsigned char* p;
  const unsigned char* end;
  bool ok = true;

  bool Has(std::size_t n) {
    if (ok && static_cast<std::size_t>(end - p) >= n) return true;
    ok = false;
    return false;
  }
  std::uint16_t U16() {
    std::uint16_t v = 0;
    if (Has(2)) std::memcpy(&v, p, 2), p += 2;
    return v;
  }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    if (Has(4)) std::memcpy(&v, p, 4), p += 4;
    return v;
  }
  std::uint8_t U8() {
    std::uint8_t v = 0;
    if (Has(1)) v = *p++;
    return v;
  }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  void AlignDword() {
    const std::size_t offset = static_cast<std::size_t>(p - base);
    const std::size_t aligned = (offset + 3) & ~static_cast<std::size_t>(3);
    if (aligned > static_cast<std::size_t>(end - base)) {
      p = end;
      return;
    }
    p = base + aligned;
  }
  std::u16string String() {
    std::u16string text;
    for (;;) {
      const std::uint16_t unit = U16();
      if (!ok || unit == 0) return text;
      text += static_cast<char16_t>(unit);
    }
  }
  // 0x0000: none; 0xFFFF and an ordinal; otherwise a terminated string.
  NameOrOrdinal NameOrId() {
    NameOrOrdinal value;
    if (!Has(2)) return value;
    std::uint16_t first;
    std::memcpy(&first, p, 2);
    if (first == 0xFFFF) {
      p += 2;
      value.ordinal = U16();
      value.isOrdinal = true;
    } else {
      value.name = String();
    }
    return value;
  }
};

}  // namespace

bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate* out) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  Reader r{bytes, bytes, bytes + size};
  DialogTemplate& t = *out;
  t = DialogTemplate();
  std::uint16_t count = 0;
  if (size >= 4 && r.U16() == 1 && r.U16() == 0xFFFF) {
    t.extended = true;
    t.helpId = r.U32();
    t.exStyle = r.U32();
    t.style = r.U32();
  } else {
    r.p = bytes;
    t.style = r.U32();
    t.exStyle = r.U32();
  }
  count = r.U16();
  t.x = r.I16();
  t.y = r.I16();
  t.cx = r.I16();
  t.cy = r.I16();
  t.menu = r.NameOrId();
  t.windowClass = r.NameOrId();
  t.title = r.String();
  if (t.style & kDialogSetFont) {
    t.hasFont = true;
    t.pointSize = r.U16();
    // 0x7FFF asks for the system's message font: nothing more follows.
    if (t.pointSize != 0x7FFF) {
      if (t.extended) {
        t.weight = r.U16();
        t.italic = r.U8() != 0;
        t.charset = r.U8();
      }
      t.face = r.String();
    }
  }
  for (std::uint16_t i = 0; i < count && r.ok; ++i) {
    r.AlignDword();
    DialogItemTemplate item;
    if (t.extended) {
      item.helpId = r.U32();
      item.exStyle = r.U32();
      item.style = r.U32();
    } else {
      item.style = r.U32();
      item.exStyle = r.U32();
    }
    item.x = r.I16();
    item.y = r.I16();
    item.cx = r.I16();
    item.cy = r.I16();
    // The classic form's id is 16 bits, unsigned (IDC_STATIC becomes 0xFFFF,
    // as Wine reads it); the extended form's is a full int.
    item.id = t.extended ? static_cast<int>(r.U32()) : r.U16();
    item.windowClass = r.NameOrId();
    item.title = r.NameOrId();
    item.extraSize = r.U16();
    if (item.extraSize && r.Has(item.extraSize)) r.p += item.extraSize;
    if (r.ok) t.items.push_back(item);
  }
  return r.ok;
}

}  // namespace platform::host
