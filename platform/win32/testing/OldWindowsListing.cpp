// The fast form of the listing's first-entry call as the test programs link
// it: while an OldWindowsListing lives, it is refused as Windows before 7
// refuses it (the basic record and large fetches are unknown there), and the
// listing must fall back; otherwise the system is asked.
#include "platform/testing/OldWindowsListing.h"

#include "platform/win32/FastListing.h"

namespace {
bool asOldSystem = false;
std::uint32_t refusalCount = 0;
}  // namespace

extern "C" {
HANDLE __real_quorbel_FindFirstFast(const char16_t* pattern, WIN32_FIND_DATAW* found);

HANDLE __wrap_quorbel_FindFirstFast(const char16_t* pattern, WIN32_FIND_DATAW* found) {
  if (asOldSystem) {
    ++refusalCount;
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  return __real_quorbel_FindFirstFast(pattern, found);
}
}  // extern "C"

namespace platform::testing {

OldWindowsListing::OldWindowsListing() {
  win32::fastFormRefused = false;
  asOldSystem = true;
  refusalCount = 0;
  active_ = true;
}

OldWindowsListing::~OldWindowsListing() {
  asOldSystem = false;
  win32::fastFormRefused = false;
}

std::uint32_t OldWindowsListing::refusals() const { return refusalCount; }

bool ListingKeepsToThePlainForm() { return win32::fastFormRefused; }

}  // namespace platform::testing
