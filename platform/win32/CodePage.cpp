// Code-page conversions over kernel32. No default character is passed: UTF-8
// allows none, and the ANSI page's own default is the one wanted.
#include "platform/CodePage.h"
#include "platform/win32/WideCast.h"

#include <windows.h>

namespace platform {

int WideCharToMultiByte(std::uint32_t codePage, std::uint32_t flags, const char16_t* text, int length, char* out,
                        int capacity, bool* usedDefaultChar) {
  BOOL used = FALSE;
  const int produced = ::WideCharToMultiByte(codePage, flags, win32::Wide(text), length, out, capacity, nullptr,
                                             usedDefaultChar ? &used : nullptr);
  if (usedDefaultChar) *usedDefaultChar = used != FALSE;
  return produced;
}

int MultiByteToWideChar(std::uint32_t codePage, std::uint32_t flags, const char* bytes, int length, char16_t* out,
                        int capacity) {
  return ::MultiByteToWideChar(codePage, flags, bytes, length, win32::Wide(out), capacity);
}

std::uint32_t GetACP() { return ::GetACP(); }

}  // namespace platform
