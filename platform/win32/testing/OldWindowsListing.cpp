// The listing's fast form asks for a record level no system knows; the system
// refuses it with the error Windows before 7 gives for the basic record.
#include "platform/testing/OldWindowsListing.h"
#include "platform/win32/ListingForms.h"

namespace platform::testing {

OldWindowsListing::OldWindowsListing() {
  win32::listingForms = {false, true, 0};
  active_ = true;
}

OldWindowsListing::~OldWindowsListing() { win32::listingForms = {false, false, 0}; }

std::uint32_t OldWindowsListing::refusals() const { return win32::listingForms.refusals; }

}  // namespace platform::testing
