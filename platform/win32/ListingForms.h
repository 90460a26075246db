#pragma once
// Which form of the first-entry call the folder listing uses. Windows before 7
// refuses the fast one (basic record, large fetches) as an invalid parameter;
// the listing then keeps to the plain form for the rest of the process.
#include <cstdint>

namespace platform::win32 {

struct ListingForms {
  bool fastRefused;  // the system refused the fast form once: not asked again
  // Tests: the fast form asks for a record level that this system does not
  // know either, so that it refuses the call as Windows before 7 does.
  bool askAsOldSystem;
  std::uint32_t refusals;  // how often the system refused the fast form
};
// The program has one thread; plain fields are enough.
extern ListingForms listingForms;

}  // namespace platform::win32
