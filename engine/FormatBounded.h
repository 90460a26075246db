#pragma once
// Formatting into fixed buffers: a longer text is cut and the buffer is always
// terminated. The directives are the program's (platform/TextFormat.h).
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/Afx.h"
#include "platform/TextFormat.h"

using platform::E_INVALIDARG;
using platform::S_OK;
using platform::STRSAFE_E_INSUFFICIENT_BUFFER;

// capacity in UTF-16 code units
HRESULT FormatBoundedValues(char16_t* buffer, std::size_t capacity, const char16_t* format,
                            std::initializer_list<platform::FormatValue> values);

template <typename... Values>
HRESULT FormatBounded(char16_t* buffer, std::size_t capacity, const char16_t* format, const Values&... values) {
  return FormatBoundedValues(buffer, capacity, format, {platform::FormatValue(values)...});
}

// capacity in bytes
template <typename... Values>
HRESULT FormatBoundedBytes(char16_t* buffer, std::size_t capacityBytes, const char16_t* format,
                           const Values&... values) {
  return FormatBoundedValues(buffer, capacityBytes / sizeof(char16_t), format,
                             {platform::FormatValue(values)...});
}
