#pragma once
// printf-style formatting of UTF-16 text, the same on every target. %s takes a
// UTF-16 text, %c a UTF-16 unit, %d/%i/%u/%x an int (l, ll and I64 widen),
// %f/%e/%g a double, %% a percent sign; flags, width and precision as printf.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The results of formatting into a fixed buffer, as the system numbers them.
constexpr std::int32_t S_OK = 0;
constexpr std::int32_t E_INVALIDARG = static_cast<std::int32_t>(0x80070057u);
constexpr std::int32_t STRSAFE_E_INSUFFICIENT_BUFFER = static_cast<std::int32_t>(0x8007007Au);

// _vsnwprintf's contract: writes at most capacity units; returns the length
// when the text fits (terminated only if room is left), a negative value when
// it does not.
int FormatTextBounded(char16_t* buffer, std::size_t capacity, const char16_t* format, std::va_list args);

// The whole formatted text.
std::u16string FormatText(const char16_t* format, std::va_list args);

}  // namespace platform
