#pragma once
// The system code page and user-interface language the host build reports.
// The machine's own locale plays no part: tests choose them
// (platform/testing/Locale.h), and the defaults are a Western system's.
#include <cstdint>

namespace platform::host {

constexpr std::uint32_t kDefaultCodePage = 1252;
constexpr std::uint16_t kDefaultUiLanguage = 0x0409;

// false, and nothing changed, for a page the host cannot convert.
bool SetSystemCodePage(std::uint32_t codePage);
std::uint32_t SystemCodePage();
void SetUiLanguage(std::uint16_t languageId);
std::uint16_t UiLanguage();

}  // namespace platform::host
