#pragma once
// UTF-8 and UTF-16 as the host layer crosses them: file names, paths and the
// UTF-8 code page. Bounded outputs, no allocation.
#include <cstddef>
#include <cstdint>

namespace platform::host {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character at *p (p < end) and advances *p past what it took. A
// bad sequence gives kReplacement and takes its lead byte together with the
// continuation bytes that still fitted, as the Windows decoder does.
char32_t DecodeUtf8(const unsigned char** p, const unsigned char* end, bool* bad);

// Decodes one character of UTF-16; a lone surrogate gives kReplacement with
// *lone set (one unit taken).
char32_t DecodeUtf16(const char16_t** p, const char16_t* end, bool* lone);

// Writes the UTF-8 form of c into out (room for 4) and gives its length.
int EncodeUtf8(char32_t c, char* out);

// Names on the machine are bytes, not always UTF-8. A byte that does not
// decode stands in a name as the lone surrogate U+DC00 + byte: no valid UTF-8
// gives one, so the mapping goes back to the same bytes.
constexpr char16_t kEscapedByteFirst = 0xDC80;
constexpr char16_t kEscapedByteLast = 0xDCFF;

// A whole terminated name from the machine's bytes into at most capacity
// units plus a terminator; false when it does not fit.
bool NativeNameToUtf16(const char* name, char16_t* out, std::size_t capacity);

// The machine's bytes of one character of a name at *p (p < end), advancing
// *p past it: escaped bytes go back to themselves. Writes at most 4 bytes and
// gives their number; 0 for a lone surrogate that stands for no byte.
int NativeNameBytes(const char16_t** p, const char16_t* end, char* out);

}  // namespace platform::host
