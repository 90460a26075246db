#pragma once
// The fast form of the first-entry call (the basic record, large fetches),
// which Windows before 7 refuses as an invalid parameter. In an object of its
// own, apart from the listing that calls it, so that the test programs can
// stand in for it as those systems (platform/win32/testing/OldWindowsListing.cpp).
#include <windows.h>

#include "platform/LinkName.h"

namespace platform::win32 {

HANDLE FindFirstFast(const char16_t* pattern, WIN32_FIND_DATAW* found) QUORBEL_LINK_NAME(FindFirstFast);

// Whether the system refused the fast form: the listing then keeps to the
// plain form for the rest of the process. The program has one thread: a
// plain flag.
extern bool fastFormRefused;

}  // namespace platform::win32
