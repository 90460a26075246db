/*
 * Both entry points pass their arguments to one formatter that counts in UTF-16 units and turns a
 * cut text into an error result.
 */
#include "engine/FormatBounded.h"

#include <climits>
#include <cstdarg>

#include "platform/TextFormat.h"

namespace {

HRESULT FormatBoundedV(char16_t* buffer, std::size_t capacity, const char16_t* format, std::va_list args) {
  // Zero is refused first because capacity - 1 would wrap around and there is no room for a
  // terminator.
  if (capacity == 0 || capacity > static_cast<std::size_t>(INT_MAX)) return E_INVALIDARG;
  int written = platform::FormatTextBounded(buffer, capacity - 1, format, args);
  if (written < 0 || static_cast<std::size_t>(written) > capacity - 1) {
    buffer[capacity - 1] = u'\0';
    return STRSAFE_E_INSUFFICIENT_BUFFER;
  }
  // A text of exactly capacity - 1 units fills all the room offered: at capacity 10, units 0 to 8
  // are text and the terminator goes to 9.
  if (static_cast<std::size_t>(written) == capacity - 1) buffer[capacity - 1] = u'\0';
  return S_OK;
}

}  // namespace

HRESULT FormatBounded(char16_t* buffer, std::size_t capacity, const char16_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  HRESULT result = FormatBoundedV(buffer, capacity, format, args);
  va_end(args);
  return result;
}

HRESULT FormatBoundedBytes(char16_t* buffer, std::size_t capacityBytes, const char16_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  // Division rounds down, so an odd last byte is left unused.
  HRESULT result = FormatBoundedV(buffer, capacityBytes / sizeof(char16_t), format, args);
  va_end(args);
  return result;
}
