#pragma once
// Makes the folder listing meet Windows before 7 for as long as it lives: the
// system refuses the fast form of the first-entry call, as those systems do,
// and the listing must fall back. What the listing remembered about the form
// is forgotten on entry and on exit.
#include <cstdint>

namespace platform::testing {

class OldWindowsListing {
 public:
  OldWindowsListing();
  ~OldWindowsListing();
  OldWindowsListing(const OldWindowsListing&) = delete;
  OldWindowsListing& operator=(const OldWindowsListing&) = delete;
  // false where the target has one form only (host: the test then skips).
  bool active() const { return active_; }
  // How often the system refused the fast form while this object lived.
  std::uint32_t refusals() const;

 private:
  bool active_ = false;
};

// Whether the listing keeps to the plain form for the rest of the process
// (the system refused the fast one); false where there is one form only.
bool ListingKeepsToThePlainForm();

}  // namespace platform::testing
