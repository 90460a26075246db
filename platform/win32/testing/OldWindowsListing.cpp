// The program's folder listing, built once more for the test programs with
// its first-entry call passed through FindFirstAsSystem below: while an
// OldWindowsListing lives, that call refuses the fast form as Windows before 7
// does (the basic record and large fetches are unknown there). The test
// programs link this object in place of the program's listing.
#include "platform/testing/OldWindowsListing.h"
#include "platform/FolderListing.h"

#include <windows.h>

namespace platform::testing {
HANDLE WINAPI FindFirstAsSystem(const wchar_t* pattern, FINDEX_INFO_LEVELS level, void* found,
                                FINDEX_SEARCH_OPS search, void* filter, DWORD flags);
}  // namespace platform::testing

#define FindFirstFileExW platform::testing::FindFirstAsSystem
#include "platform/win32/FolderListing.cpp"
#undef FindFirstFileExW

namespace platform::testing {
namespace {
bool asOldSystem = false;
std::uint32_t refusalCount = 0;
}  // namespace

HANDLE WINAPI FindFirstAsSystem(const wchar_t* pattern, FINDEX_INFO_LEVELS level, void* found,
                                FINDEX_SEARCH_OPS search, void* filter, DWORD flags) {
  if (asOldSystem && (level == FindExInfoBasic || (flags & FIND_FIRST_EX_LARGE_FETCH))) {
    ++refusalCount;
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  return ::FindFirstFileExW(pattern, level, found, search, filter, flags);
}

OldWindowsListing::OldWindowsListing() {
  fastFormRefused = false;
  asOldSystem = true;
  refusalCount = 0;
  active_ = true;
}

OldWindowsListing::~OldWindowsListing() {
  asOldSystem = false;
  fastFormRefused = false;
}

std::uint32_t OldWindowsListing::refusals() const { return refusalCount; }

bool ListingKeepsToThePlainForm() { return fastFormRefused; }

}  // namespace platform::testing
