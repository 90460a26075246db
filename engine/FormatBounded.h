#pragma once
// Formatting into fixed buffers: a longer text is cut and the buffer is always
// terminated.
#include <cstddef>
#include <cstdint>

#include "platform/Afx.h"

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT STRSAFE_E_INSUFFICIENT_BUFFER = static_cast<HRESULT>(0x8007007Au);

// capacity in UTF-16 code units
HRESULT FormatBounded(char16_t* buffer, std::size_t capacity, const char16_t* format, ...);
// capacity in bytes
HRESULT FormatBoundedBytes(char16_t* buffer, std::size_t capacityBytes, const char16_t* format, ...);
