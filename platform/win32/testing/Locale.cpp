// Under Wine the locale of the run sets the code page and the UI language;
// a test can only ask whether they are the ones it needs.
#include "platform/testing/Locale.h"

#include <windows.h>

namespace platform::testing {

bool UseSystemCodePage(std::uint32_t codePage) { return ::GetACP() == codePage; }

bool UseUiLanguage(std::uint16_t languageId) { return ::GetUserDefaultUILanguage() == languageId; }

}  // namespace platform::testing
