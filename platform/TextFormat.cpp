#include "platform/TextFormat.h"

#include <cstdio>

namespace platform {
namespace {

// Writes into a bounded buffer while counting the whole length.
struct Sink {
  char16_t* out;
  std::size_t capacity;
  std::size_t length = 0;

  void Put(char16_t unit) {
    if (length < capacity) out[length] = unit;
    ++length;
  }
};

void PutDecimal(Sink& sink, bool negative, std::uint64_t magnitude) {
  char16_t digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) sink.Put(u'-');
  while (count > 0) sink.Put(digits[--count]);
}

void PutValue(Sink& sink, const FormatValue& value) {
  switch (value.kind()) {
    case FormatValue::Kind::kText:
      if (const char16_t* p = value.text())
        for (; *p; ++p) sink.Put(*p);
      return;
    case FormatValue::Kind::kSigned: {
      const std::int64_t n = value.asSigned();
      PutDecimal(sink, n < 0, n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n));
      return;
    }
    case FormatValue::Kind::kUnsigned:
      PutDecimal(sink, false, value.asUnsigned());
      return;
    case FormatValue::Kind::kDouble: {
      // The C library's digits, correctly rounded on both targets. 400 bytes
      // hold the six decimals of any double but the largest, which would be
      // cut and are never a ratio.
      char digits[400];
      int n = std::snprintf(digits, sizeof digits, "%.6f", value.asDouble());
      if (n < 0) return;
      if (n >= static_cast<int>(sizeof digits)) n = static_cast<int>(sizeof digits) - 1;
      for (int i = 0; i < n; ++i) sink.Put(static_cast<unsigned char>(digits[i]));
      return;
    }
  }
}

}  // namespace

std::size_t FormatText(char16_t* buffer, std::size_t capacity, const char16_t* format,
                       std::initializer_list<FormatValue> values) {
  Sink sink{buffer, capacity};
  const FormatValue* next = values.begin();
  for (const char16_t* p = format; *p; ++p) {
    if (*p != u'%') {
      sink.Put(*p);
      continue;
    }
    if (p[1] == u'%') {
      sink.Put(u'%');
      ++p;
    } else if (p[1] == u's' || p[1] == u'd' || p[1] == u'f') {
      if (next != values.end()) PutValue(sink, *next++);
      ++p;
    } else {
      sink.Put(u'%');
    }
  }
  return sink.length;
}

}  // namespace platform
