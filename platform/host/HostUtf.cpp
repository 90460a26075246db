#include "platform/host/HostUtf.h"

namespace platform::host {

char32_t DecodeUtf8(const unsigned char** p, const unsigned char* end, bool* bad) {
  *bad = true;
  const unsigned char lead = *(*p)++;
  if (lead < 0x80) {
    *bad = false;
    return lead;
  }
  const int more = lead >= 0xC2 && lead <= 0xDF   ? 1
                   : lead >= 0xE0 && lead <= 0xEF ? 2
                   : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                  : 0;
  if (more == 0) return kReplacement;
  if (end - *p < more) {
    // Cut off by the end of the text: the rest is one bad sequence.
    *p = end;
    return kReplacement;
  }
  char32_t c = lead & (0x3F >> more);
  for (int i = 0; i < more; ++i) {
    const unsigned char next = **p;
    if ((next & 0xC0) != 0x80) return kReplacement;
    c = (c << 6) | (next & 0x3F);
    // Beyond U+10FFFF: known at the third byte, which is left for the next
    // character.
    if (more == 3 && i == 1 && c >= (0x110000 >> 6)) return kReplacement;
    ++*p;
    // Overlong forms and surrogates are known at the second byte, which goes
    // with the lead into the one bad sequence.
    if (i == 0 && more == 3 && c < 0x10) return kReplacement;
    if (i == 0 && more == 2 && (c < 0x20 || (c >= (0xD800 >> 6) && c <= (0xDFFF >> 6)))) return kReplacement;
  }
  *bad = false;
  return c;
}

char32_t DecodeUtf16(const char16_t** p, const char16_t* end, bool* lone) {
  const char16_t unit = *(*p)++;
  *lone = false;
  if (unit < 0xD800 || unit > 0xDFFF) return unit;
  if (unit <= 0xDBFF && *p < end && **p >= 0xDC00 && **p <= 0xDFFF) {
    const char16_t low = *(*p)++;
    return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
  }
  *lone = true;
  return kReplacement;
}

int EncodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

bool NativeNameToUtf16(const char* name, char16_t* out, std::size_t capacity) {
  const auto* p = reinterpret_cast<const unsigned char*>(name);
  std::size_t n = 0;
  // Most names are ASCII: widened unit for unit, in the same pass that finds their end.
  for (; p[n] != 0 && p[n] < 0x80; ++n) {
    if (n + 1 > capacity) return false;
    out[n] = static_cast<char16_t>(p[n]);
  }
  p += n;
  const unsigned char* end = p;
  while (*end) ++end;
  while (p < end) {
    const unsigned char* start = p;
    bool bad;
    char32_t c = DecodeUtf8(&p, end, &bad);
    if (bad) {
      // Byte by byte, so that each one comes back as it was.
      p = start + 1;
      c = 0xDC00 + *start;
    }
    if (c >= 0x10000) {
      if (n + 2 > capacity) return false;
      out[n++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out[n++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      if (n + 1 > capacity) return false;
      out[n++] = static_cast<char16_t>(c);
    }
  }
  out[n] = u'\0';
  return true;
}

int NativeNameBytes(const char16_t** p, const char16_t* end, char* out) {
  const char16_t unit = **p;
  bool lone;
  const char32_t c = DecodeUtf16(p, end, &lone);
  if (!lone) return EncodeUtf8(c, out);
  if (unit < kEscapedByteFirst || unit > kEscapedByteLast) return 0;
  out[0] = static_cast<char>(unit & 0xFF);
  return 1;
}

}  // namespace platform::host
