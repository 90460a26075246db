/*
 * Formats printf-style UTF-16 text by walking the format once and sending each unit to a Sink,
 * which stores what fits and counts everything. Format parses a directive into flags, width,
 * precision and size, then hands it to PutText or PutNumber, which take the result to the same
 * Sink. FormatTextBounded makes one pass into the caller's buffer; FormatText makes two, the first
 * only to measure.
 */
#include "platform/TextFormat.h"

#include <cstdint>
#include <cstdio>

#include "platform/Text.h"

namespace platform {
namespace {

// Writes into a bounded buffer while counting the whole length.
struct Sink {
  char16_t* out;
  std::size_t capacity;
  std::size_t length = 0;

  void Put(char16_t unit) {
    // The count goes on past the capacity, so a Sink with null and 0 measures without touching
    // memory.
    if (length < capacity) out[length] = unit;
    ++length;
  }
  void Repeat(char16_t unit, int count) {
    for (int i = 0; i < count; ++i) Put(unit);
  }
  void PutAscii(const char* text, int count) {
    for (int i = 0; i < count; ++i) Put(static_cast<unsigned char>(text[i]));
  }
};

// A width or precision of -1 means that none was given, which differs from an explicit 0.
struct Directive {
  bool left = false;
  bool zero = false;
  bool plus = false;
  bool space = false;
  bool alternate = false;
  int width = -1;
  int precision = -1;
  int size = 0;  // 0 int, 1 long, 2 long long / I64, -1 short
};

bool IsPlain(const Directive& directive) {
  return !directive.left && !directive.zero && !directive.plus && !directive.space && !directive.alternate &&
         directive.width < 0 && directive.precision < 0 && directive.size == 0;
}

// Rebuilds the conversion for the C library's narrow printf; numbers are ASCII.
void PutNumber(Sink& sink, const Directive& directive, char conversion, std::va_list& args) {
  // The walk shows its counts with a plain "%d" for every file: those digits
  // are made here, without the C library's parsing of a rebuilt format.
  if (IsPlain(directive) && (conversion == 'd' || conversion == 'i' || conversion == 'u')) {
    const int value = va_arg(args, int);
    const bool negative = conversion != 'u' && value < 0;
    // Negating as unsigned keeps the lowest int defined: -2147483648 gives 2147483648.
    unsigned int magnitude = negative ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    // Ten digits hold the largest 32-bit value, 4294967295. They come out lowest first and are
    // written in reverse.
    char digits[10];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (negative) sink.Put(u'-');
    while (count > 0) sink.Put(static_cast<char16_t>(digits[--count]));
    return;
  }
  char format[32];
  char* f = format;
  *f++ = '%';
  if (directive.left) *f++ = '-';
  if (directive.zero) *f++ = '0';
  if (directive.plus) *f++ = '+';
  if (directive.space) *f++ = ' ';
  // Width and precision always go as arguments through "*.*", so a left-aligned %-8.3d becomes
  // "%-*.*d" with 8 and 3.
  if (directive.alternate) *f++ = '#';
  *f++ = '*';
  *f++ = '.';
  *f++ = '*';
  bool floating =
      conversion == 'f' || conversion == 'e' || conversion == 'g' || conversion == 'E' || conversion == 'G';
  if (!floating && directive.size == 2) {
    *f++ = 'l';
    *f++ = 'l';
  }
  *f++ = conversion;
  *f = '\0';

  char text[400];
  int n;
  // A missing width must become 0, as printf reads a negative one as left alignment. A negative
  // precision can stay, since printf takes it as not given.
  int width = directive.width < 0 ? 0 : directive.width;
  int precision = directive.precision;
  if (floating) {
    double value = va_arg(args, double);
    n = std::snprintf(text, sizeof text, format, width, precision, value);
  } else if (directive.size == 2) {
    long long value = va_arg(args, long long);
    n = std::snprintf(text, sizeof text, format, width, precision, value);
  } else {
    // Size 1 shares this path, a long being 32 bits wide on Windows. A short arrives promoted to
    // int and is narrowed again: 65535 with %hd prints -1.
    int value = va_arg(args, int);
    if (directive.size == -1)
      value = (conversion == 'd' || conversion == 'i') ? static_cast<short>(value)
                                                       : static_cast<unsigned short>(value);
    n = std::snprintf(text, sizeof text, format, width, precision, value);
  }
  if (n < 0) return;
  // snprintf gives the length it wanted, not what it stored, so a longer result is cut to the 399
  // characters present.
  if (n >= static_cast<int>(sizeof text)) n = static_cast<int>(sizeof text) - 1;
  sink.PutAscii(text, n);
}

void PutText(Sink& sink, const Directive& directive, const char16_t* text) {
  if (!text) text = u"(null)";
  std::size_t length = TextLength(text);
  // Precision limits what is written, but the length was taken first, so the text needs its
  // terminator even with %.3s.
  if (directive.precision >= 0 && static_cast<std::size_t>(directive.precision) < length)
    length = static_cast<std::size_t>(directive.precision);
  int pad = directive.width > static_cast<int>(length) ? directive.width - static_cast<int>(length) : 0;
  if (!directive.left) sink.Repeat(u' ', pad);
  for (std::size_t i = 0; i < length; ++i) sink.Put(text[i]);
  if (directive.left) sink.Repeat(u' ', pad);
}

void Format(Sink& sink, const char16_t* format, std::va_list args) {
  std::va_list ap;
  // The copy leaves the caller's list where it was, which lets FormatText run twice over the same
  // arguments. It also gives PutNumber a true va_list to advance by reference, so the next
  // directive reads the next argument.
  va_copy(ap, args);
  for (const char16_t* p = format; *p; ++p) {
    if (*p != u'%') {
      sink.Put(*p);
      continue;
    }
    ++p;
    if (*p == u'%') {
      sink.Put(u'%');
      continue;
    }
    Directive directive;
    for (;; ++p) {
      if (*p == u'-') directive.left = true;
      else if (*p == u'0') directive.zero = true;
      else if (*p == u'+') directive.plus = true;
      else if (*p == u' ') directive.space = true;
      else if (*p == u'#') directive.alternate = true;
      else break;
    }
    if (*p == u'*') {
      directive.width = va_arg(ap, int);
      // A negative width from an argument means left alignment: -5 becomes 5 with the left flag
      // set.
      if (directive.width < 0) {
        directive.left = true;
        directive.width = -directive.width;
      }
      ++p;
    } else {
      for (; *p >= u'0' && *p <= u'9'; ++p)
        directive.width = (directive.width < 0 ? 0 : directive.width) * 10 + (*p - u'0');
    }
    if (*p == u'.') {
      ++p;
      // A dot with no digits means precision 0, so %.s writes no text.
      directive.precision = 0;
      if (*p == u'*') {
        directive.precision = va_arg(ap, int);
        ++p;
      } else {
        for (; *p >= u'0' && *p <= u'9'; ++p) directive.precision = directive.precision * 10 + (*p - u'0');
      }
    }
    if (*p == u'h') {
      directive.size = -1;
      ++p;
    } else if (*p == u'l') {
      directive.size = 1;
      ++p;
      if (*p == u'l') {
        directive.size = 2;
        ++p;
      }
    } else if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') {
      directive.size = 2;
      p += 3;
    }
    switch (*p) {
      case u's':
        PutText(sink, directive, va_arg(ap, const char16_t*));
        break;
      case u'c': {
        char16_t unit[2] = {static_cast<char16_t>(va_arg(ap, int)), 0};
        // Precision does not apply to a character; with it kept, %.0c would write nothing.
        Directive plain = directive;
        plain.precision = -1;
        PutText(sink, plain, unit);
        break;
      }
      case u'd':
      case u'i':
      case u'u':
      case u'x':
      case u'X':
      case u'o':
      case u'f':
      case u'e':
      case u'E':
      case u'g':
      case u'G':
        PutNumber(sink, directive, static_cast<char>(*p), ap);
        break;
      // The format ended inside a directive, which is dropped. Returning here keeps the loop's
      // step from passing the terminator.
      case u'\0':
        va_end(ap);
        return;
      default:  // unknown conversions are written as they stand
        sink.Put(u'%');
        sink.Put(*p);
        break;
    }
  }
  va_end(ap);
}

}  // namespace

int FormatTextBounded(char16_t* buffer, std::size_t capacity, const char16_t* format, std::va_list args) {
  Sink sink{buffer, capacity};
  Format(sink, format, args);
  // Text that is too long gives -1 with the buffer filled and unterminated. An exact fit has no
  // terminator either: "hello" with capacity 5 gives 5, so callers must not rely on one unless the
  // result is below the capacity.
  if (sink.length > capacity) return -1;
  if (sink.length < capacity) buffer[sink.length] = u'\0';
  return static_cast<int>(sink.length);
}

std::u16string FormatText(const char16_t* format, std::va_list args) {
  Sink measure{nullptr, 0};
  Format(measure, format, args);
  // The string keeps its own terminator beyond size(), so the measured length needs no extra unit.
  std::u16string text(measure.length, u'\0');
  Sink sink{text.data(), text.size()};
  Format(sink, format, args);
  return text;
}

}  // namespace platform
