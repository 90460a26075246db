// The host's listing has one form: there is nothing to refuse.
#include "platform/testing/OldWindowsListing.h"

namespace platform::testing {

OldWindowsListing::OldWindowsListing() = default;
OldWindowsListing::~OldWindowsListing() = default;
std::uint32_t OldWindowsListing::refusals() const { return 0; }
bool ListingKeepsToThePlainForm() { return false; }

}  // namespace platform::testing
