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

// A whole terminated name from UTF-8 into at most capacity units plus a
// terminator; false when it is not valid UTF-8 or does not fit.
bool Utf8NameToUtf16(const char* name, char16_t* out, std::size_t capacity);

}  // namespace platform::host
