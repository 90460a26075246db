/*
 * Makes the fast first-entry call and holds the flag that turns the listing to the plain form once
 * refused.
 */
#include "platform/win32/FastListing.h"

#include "platform/win32/WideCast.h"

namespace platform::win32 {

bool fastFormRefused = false;

HANDLE FindFirstFast(const char16_t* pattern, WIN32_FIND_DATAW* found) {
  return ::FindFirstFileExW(Wide(pattern), FindExInfoBasic, found, FindExSearchNameMatch, nullptr,
                            FIND_FIRST_EX_LARGE_FETCH);
}

}  // namespace platform::win32
