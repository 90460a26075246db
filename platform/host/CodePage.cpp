// Code-page conversions: UTF-8 by our own code, the ANSI pages 1252 and 949 by
// iconv. Converters are opened once and kept, so a call allocates nothing.
#include "platform/CodePage.h"

#include <cerrno>
#include <cstddef>

#include <iconv.h>

#include "platform/File.h"
#include "platform/Text.h"
#include "platform/host/HostErrors.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostUtf.h"

namespace platform {
namespace {

constexpr char kDefaultChar = '?';

// Counts what a conversion produces and stores it while there is room; a
// capacity of 0 only counts.
template <typename T>
struct Sink {
  T* out;
  std::size_t capacity;
  std::size_t count = 0;
  bool overflow = false;

  void Put(T value) {
    if (capacity != 0) {
      if (count >= capacity) {
        overflow = true;
        return;
      }
      out[count] = value;
    }
    ++count;
  }
};

enum class Direction { kToBytes, kToUnits };

iconv_t Converter(std::uint32_t codePage, Direction direction) {
  static iconv_t cache[2][2] = {{reinterpret_cast<iconv_t>(-1), reinterpret_cast<iconv_t>(-1)},
                                {reinterpret_cast<iconv_t>(-1), reinterpret_cast<iconv_t>(-1)}};
  const int page = codePage == 949 ? 1 : 0;
  const int way = direction == Direction::kToBytes ? 0 : 1;
  iconv_t& cd = cache[page][way];
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    const char* name = page == 1 ? "CP949" : "WINDOWS-1252";
    cd = way == 0 ? iconv_open(name, "UTF-16LE") : iconv_open("UTF-16LE", name);
  }
  return cd;
}

// The five bytes that 1252 leaves undefined stand for the C1 controls of the
// same value, both ways, as on Windows.
bool IsUndefinedIn1252(char32_t c) { return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D; }

bool Utf16ToUtf8(const char16_t* text, std::size_t units, Sink<char>& sink) {
  const char16_t* end = text + units;
  for (const char16_t* p = text; p < end && !sink.overflow;) {
    bool lone;
    char bytes[4];
    const int n = host::EncodeUtf8(host::DecodeUtf16(&p, end, &lone), bytes);
    for (int i = 0; i < n; ++i) sink.Put(bytes[i]);
  }
  return true;
}

bool Utf8ToUtf16(const char* bytes, std::size_t length, Sink<char16_t>& sink) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  const unsigned char* end = p + length;
  while (p < end && !sink.overflow) {
    bool bad;
    const char32_t c = host::DecodeUtf8(&p, end, &bad);
    if (c >= 0x10000) {
      sink.Put(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      sink.Put(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      sink.Put(static_cast<char16_t>(c));
    }
  }
  return true;
}

bool Utf16ToPage(std::uint32_t codePage, const char16_t* text, std::size_t units, Sink<char>& sink) {
  iconv_t cd = Converter(codePage, Direction::kToBytes);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const char16_t* p = text;
  const char16_t* end = text + units;
  char chunk[256];
  while (p < end && !sink.overflow) {
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(p));
    std::size_t inLeft = static_cast<std::size_t>(end - p) * sizeof(char16_t);
    char* o = chunk;
    std::size_t outLeft = sizeof chunk;
    const std::size_t result = iconv(cd, &in, &inLeft, &o, &outLeft);
    const int error = errno;
    for (const char* c = chunk; c < o; ++c) sink.Put(*c);
    p = reinterpret_cast<const char16_t*>(in);
    if (result != static_cast<std::size_t>(-1)) break;
    if (error == E2BIG) continue;
    if (error != EILSEQ && error != EINVAL) return false;
    // One character without a mapping (a surrogate pair is one): the page's
    // default character in its place.
    bool lone;
    const char32_t c = host::DecodeUtf16(&p, end, &lone);
    sink.Put(codePage == 1252 && IsUndefinedIn1252(c) ? static_cast<char>(c) : kDefaultChar);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return true;
}

bool PageToUtf16(std::uint32_t codePage, const char* bytes, std::size_t length, Sink<char16_t>& sink) {
  iconv_t cd = Converter(codePage, Direction::kToUnits);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const char* p = bytes;
  const char* end = bytes + length;
  char16_t chunk[128];
  while (p < end && !sink.overflow) {
    char* in = const_cast<char*>(p);
    std::size_t inLeft = static_cast<std::size_t>(end - p);
    char* o = reinterpret_cast<char*>(chunk);
    std::size_t outLeft = sizeof chunk;
    const std::size_t result = iconv(cd, &in, &inLeft, &o, &outLeft);
    const int error = errno;
    for (const char16_t* c = chunk; c < reinterpret_cast<char16_t*>(o); ++c) sink.Put(*c);
    p = in;
    if (result != static_cast<std::size_t>(-1)) break;
    if (error == E2BIG) continue;
    if (error == EINVAL) {
      // A lead byte cut off by the end of the text.
      sink.Put(static_cast<char16_t>(kDefaultChar));
      break;
    }
    if (error != EILSEQ) return false;
    const auto byte = static_cast<unsigned char>(*p++);
    sink.Put(codePage == 1252 && IsUndefinedIn1252(byte) ? static_cast<char16_t>(byte)
                                                         : static_cast<char16_t>(kDefaultChar));
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return true;
}

std::uint32_t ResolvePage(std::uint32_t codePage) { return codePage == CP_ACP ? GetACP() : codePage; }

bool IsSupported(std::uint32_t codePage) { return codePage == CP_UTF8 || codePage == 1252 || codePage == 949; }

template <typename T>
int Finish(const Sink<T>& sink, bool converted) {
  if (!converted) {
    SetLastError(host::kErrorInvalidParameter);
    return 0;
  }
  if (sink.overflow) {
    SetLastError(host::kErrorInsufficientBuffer);
    return 0;
  }
  return static_cast<int>(sink.count);
}

}  // namespace

// Every caller passes no flags: the conversions are Windows' for flags 0.
int WideCharToMultiByte(std::uint32_t codePage, std::uint32_t /*flags*/, const char16_t* text, int length,
                        char* out, int capacity) {
  codePage = ResolvePage(codePage);
  if (!text || length == 0 || length < -1 || capacity < 0 || (capacity > 0 && !out) || !IsSupported(codePage)) {
    SetLastError(host::kErrorInvalidParameter);
    return 0;
  }
  const std::size_t units = length < 0 ? TextLength(text) + 1 : static_cast<std::size_t>(length);
  Sink<char> sink{out, static_cast<std::size_t>(capacity)};
  const bool converted =
      codePage == CP_UTF8 ? Utf16ToUtf8(text, units, sink) : Utf16ToPage(codePage, text, units, sink);
  return Finish(sink, converted);
}

int MultiByteToWideChar(std::uint32_t codePage, std::uint32_t /*flags*/, const char* bytes, int length,
                        char16_t* out, int capacity) {
  codePage = ResolvePage(codePage);
  if (!bytes || length == 0 || length < -1 || capacity < 0 || (capacity > 0 && !out) || !IsSupported(codePage)) {
    SetLastError(host::kErrorInvalidParameter);
    return 0;
  }
  std::size_t count = 0;
  if (length < 0) {
    while (bytes[count]) ++count;
    ++count;
  } else {
    count = static_cast<std::size_t>(length);
  }
  Sink<char16_t> sink{out, static_cast<std::size_t>(capacity)};
  const bool converted =
      codePage == CP_UTF8 ? Utf8ToUtf16(bytes, count, sink) : PageToUtf16(codePage, bytes, count, sink);
  return Finish(sink, converted);
}

std::uint32_t GetACP() { return host::SystemCodePage(); }

}  // namespace platform
