/*
 * Both functions read until a zero unit, so null is not allowed; "ab" sorts before "abc" by its
 * terminator.
 */
#include "platform/Text.h"

namespace platform {

std::size_t TextLength(const char16_t* text) {
  const char16_t* end = text;
  while (*end) ++end;
  return static_cast<std::size_t>(end - text);
}

int TextCompare(const char16_t* a, const char16_t* b) {
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b ? 0 : (*a < *b ? -1 : 1);
}

}  // namespace platform
