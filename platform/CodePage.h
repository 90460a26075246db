#pragma once
// Conversions between UTF-16 and the code pages: the system's ANSI code page
// (CP_ACP) for the report, UTF-8 for archive entry names.
#include <cstdint>

namespace platform {

constexpr std::uint32_t CP_ACP = 0;
constexpr std::uint32_t CP_UTF8 = 65001;

// Lengths in code units or bytes; a negative length means up to and including
// the terminator. A capacity of 0 asks for the room needed. 0 on failure (and
// for room too small). The system passes no flags; on host any flag fails, and
// of the pseudo pages only CP_ACP is known. A character the page lacks becomes
// the page's close match for it, else its default character.
int WideCharToMultiByte(std::uint32_t codePage, std::uint32_t flags, const char16_t* text, int length, char* out,
                        int capacity);
int MultiByteToWideChar(std::uint32_t codePage, std::uint32_t flags, const char* bytes, int length, char16_t* out,
                        int capacity);

// The system's ANSI code page (949 for Korean, 1252 for Western systems).
std::uint32_t GetACP();

}  // namespace platform
