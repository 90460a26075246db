#pragma once
// Conversions between UTF-16 and the code pages: the system's ANSI code page
// (CP_ACP) for the report, UTF-8 for archive entry names.
#include <cstdint>

namespace platform {

constexpr std::uint32_t CP_ACP = 0;
constexpr std::uint32_t CP_UTF8 = 65001;

// A character the page lacks becomes its default character, never a close
// match: only what converts back to the same character is kept.
constexpr std::uint32_t WC_NO_BEST_FIT_CHARS = 0x400;

// Lengths in code units or bytes; a negative length means up to and including
// the terminator. A capacity of 0 asks for the room needed. 0 on failure (and
// for room too small). Of the flags only WC_NO_BEST_FIT_CHARS is known, and on
// host every other one fails; of the pseudo pages only CP_ACP is known. A
// character the page lacks becomes the page's close match for it, else its
// default character. usedDefaultChar, when given, tells whether a character
// became the default one (a '?' of the text itself is not counted). CP_UTF8
// holds every character and has no default: Windows refuses the report there
// (ERROR_INVALID_PARAMETER) and the flag (ERROR_INVALID_FLAGS), and so does
// the host; Wine 8 takes both and reports a lone surrogate's replacement.
int WideCharToMultiByte(std::uint32_t codePage, std::uint32_t flags, const char16_t* text, int length, char* out,
                        int capacity, bool* usedDefaultChar = nullptr);
int MultiByteToWideChar(std::uint32_t codePage, std::uint32_t flags, const char* bytes, int length, char16_t* out,
                        int capacity);

// The system's ANSI code page (949 for Korean, 1252 for Western systems).
std::uint32_t GetACP();

}  // namespace platform
