/*
 * Formats into a caller's buffer and turns the text's length into a result code.
 */
#include "engine/FormatBounded.h"

#include <climits>

HRESULT FormatBoundedValues(char16_t* buffer, std::size_t capacity, const char16_t* format,
                            std::initializer_list<platform::FormatValue> values) {
  // At zero, capacity - 1 below would wrap; the buffer is left untouched.
  if (capacity == 0 || capacity > static_cast<std::size_t>(INT_MAX)) return E_INVALIDARG;
  const std::size_t length = platform::FormatText(buffer, capacity - 1, format, values);
  // With capacity 8, 7 units fit; a length of 8 is cut to 7.
  if (length > capacity - 1) {
    buffer[capacity - 1] = u'\0';
    return STRSAFE_E_INSUFFICIENT_BUFFER;
  }
  buffer[length] = u'\0';
  return S_OK;
}
