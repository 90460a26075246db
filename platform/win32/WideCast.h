#pragma once
// The one crossing between the program's UTF-16 text (char16_t) and the
// Windows API's (wchar_t). MinGW's wchar_t is already 16 bits wide; nothing
// else in the program may name wchar_t.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "the Windows API's wchar_t must be UTF-16");
static_assert(alignof(wchar_t) == alignof(char16_t), "the Windows API's wchar_t must be UTF-16");

namespace platform::win32 {

inline const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
inline wchar_t* Wide(char16_t* text) { return reinterpret_cast<wchar_t*>(text); }
inline const char16_t* Utf16(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }
inline char16_t* Utf16(wchar_t* text) { return reinterpret_cast<char16_t*>(text); }
// Where a call with no buffer of its own writes a pointer to the system's
// read-only text (LoadStringW given a length of 0).
inline wchar_t* WidePointerOut(const char16_t** text) { return reinterpret_cast<wchar_t*>(text); }

}  // namespace platform::win32
