/*
 * Holds the code page and language in two process-wide variables, which the setters replace and
 * the getters read.
 */
#include "platform/host/HostLocale.h"

#include "platform/CodePage.h"

namespace platform::host {
namespace {
std::uint32_t codePage = kDefaultCodePage;
std::uint16_t uiLanguage = kDefaultUiLanguage;
}  // namespace

bool SetSystemCodePage(std::uint32_t page) {
  // After 949 is set, asking for 932 gives false and SystemCodePage still gives 949.
  if (page != 1252 && page != 949 && page != CP_UTF8) return false;
  codePage = page;
  return true;
}

std::uint32_t SystemCodePage() { return codePage; }

void SetUiLanguage(std::uint16_t languageId) { uiLanguage = languageId; }

std::uint16_t UiLanguage() { return uiLanguage; }

}  // namespace platform::host
