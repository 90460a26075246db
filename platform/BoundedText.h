#pragma once
// Copying and appending UTF-16 text into fixed buffers, cut to fit and always
// terminated (the contracts of lstrcpynW, StringCchCopyW and StringCchCatW).
#include <cstddef>
#include <cstdint>

namespace platform {

// The results, as the system numbers them.
constexpr std::int32_t S_OK = 0;
constexpr std::int32_t E_INVALIDARG = static_cast<std::int32_t>(0x80070057u);
constexpr std::int32_t STRSAFE_E_INSUFFICIENT_BUFFER = static_cast<std::int32_t>(0x8007007Au);
constexpr std::int32_t STRSAFE_E_INVALID_PARAMETER = E_INVALIDARG;

// Copies at most capacity - 1 units and a terminator; gives the buffer.
char16_t* lstrcpynW(char16_t* buffer, const char16_t* text, int capacity);
// As lstrcpynW; S_OK when the whole text fit, else STRSAFE_E_INSUFFICIENT_BUFFER.
// A capacity of 0 changes nothing and gives STRSAFE_E_INVALID_PARAMETER.
std::int32_t StringCchCopyW(char16_t* buffer, std::size_t capacity, const char16_t* text);
// Appends as much as fits after the buffer's text. A buffer whose first
// capacity units hold no terminator is left alone (STRSAFE_E_INVALID_PARAMETER).
std::int32_t StringCchCatW(char16_t* buffer, std::size_t capacity, const char16_t* text);

}  // namespace platform
