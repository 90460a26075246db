#pragma once
// Formatting into fixed buffers: a longer text is cut and the buffer is always
// terminated.
#include <cstddef>
#include <cstdint>

#include "platform/Afx.h"
#include "platform/TextFormat.h"

using platform::E_INVALIDARG;
using platform::S_OK;
using platform::STRSAFE_E_INSUFFICIENT_BUFFER;

// capacity in UTF-16 code units
HRESULT FormatBounded(char16_t* buffer, std::size_t capacity, const char16_t* format, ...);
// capacity in bytes
HRESULT FormatBoundedBytes(char16_t* buffer, std::size_t capacityBytes, const char16_t* format, ...);
