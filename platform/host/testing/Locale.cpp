// On host the test decides the system's code page and UI language.
#include "platform/testing/Locale.h"

#include "platform/host/HostLocale.h"

namespace platform::testing {

bool UseSystemCodePage(std::uint32_t codePage) { return host::SetSystemCodePage(codePage); }

bool UseUiLanguage(std::uint16_t languageId) {
  host::SetUiLanguage(languageId);
  return true;
}

}  // namespace platform::testing
