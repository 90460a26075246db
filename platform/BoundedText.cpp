/*
 * The public functions check their arguments, take a null text as empty and leave the copying and
 * the cut to one helper.
 */
#include "platform/BoundedText.h"

namespace platform {

namespace {
// Copies into buffer[0, capacity) and terminates; true when text fit whole.
bool CopyCut(char16_t* buffer, std::size_t capacity, const char16_t* text) {
  std::size_t i = 0;
  // Stopping at i + 1 keeps a unit for the terminator, so callers must pass a capacity of at least
  // 1.
  for (; i + 1 < capacity && text[i] != 0; ++i) buffer[i] = text[i];
  buffer[i] = 0;
  // With capacity 4, "abc" ends at its terminator and gives true; "abcd" stops at 'd' and gives
  // false.
  return text[i] == 0;
}
}  // namespace

char16_t* lstrcpynW(char16_t* buffer, const char16_t* text, int capacity) {
  if (!buffer || capacity <= 0) return buffer;
  CopyCut(buffer, static_cast<std::size_t>(capacity), text ? text : u"");
  return buffer;
}

std::int32_t StringCchCopyW(char16_t* buffer, std::size_t capacity, const char16_t* text) {
  if (!buffer || capacity == 0) return STRSAFE_E_INVALID_PARAMETER;
  return CopyCut(buffer, capacity, text ? text : u"") ? S_OK : STRSAFE_E_INSUFFICIENT_BUFFER;
}

std::int32_t StringCchCatW(char16_t* buffer, std::size_t capacity, const char16_t* text) {
  if (!buffer || capacity == 0) return STRSAFE_E_INVALID_PARAMETER;
  std::size_t length = 0;
  while (length < capacity && buffer[length] != 0) ++length;
  if (length == capacity) return STRSAFE_E_INVALID_PARAMETER;
  // Only the room after the old text counts: "ab" in 5 units leaves 3, so adding "xyz" gives
  // "abxy" and the insufficient-buffer result.
  return CopyCut(buffer + length, capacity - length, text ? text : u"") ? S_OK : STRSAFE_E_INSUFFICIENT_BUFFER;
}

}  // namespace platform
