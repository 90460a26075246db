#pragma once
// The system code page and UI language a test needs. On host the test sets
// them; under Wine the locale of the run decides, and these tell whether it
// matches (the test skips otherwise).
#include <cstdint>

namespace platform::testing {

bool UseSystemCodePage(std::uint32_t codePage);
bool UseUiLanguage(std::uint16_t languageId);

}  // namespace platform::testing
