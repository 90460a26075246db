#pragma once
// Terminated UTF-16 text: the few C run-time string operations the system uses.
#include <cstddef>

namespace platform {

std::size_t TextLength(const char16_t* text);
// wcscmp: code unit by code unit, no case folding, no locale.
int TextCompare(const char16_t* a, const char16_t* b);

}  // namespace platform
