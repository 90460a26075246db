#pragma once
// The program's resources (string tables, dialog templates and their initial
// data, icons), each picked in the language the platform chooses for it.
#include <cstdint>
#include <string>

namespace platform {

constexpr std::uint32_t RT_ICON = 3;
constexpr std::uint32_t RT_DIALOG = 5;
constexpr std::uint32_t RT_STRING = 6;
constexpr std::uint32_t RT_GROUP_ICON = 14;
constexpr std::uint32_t RT_VERSION = 16;
constexpr std::uint32_t RT_DLGINIT = 240;

// The text of a string id; empty when there is none.
std::u16string LoadStringResource(std::uint32_t id);

// The bytes of a resource, or none (data null, size 0).
struct ResourceBytes {
  const void* data;
  std::uint32_t size;
};
ResourceBytes FindResourceBytes(std::uint32_t type, std::uint32_t id);

std::uint16_t GetUserDefaultUILanguage();

}  // namespace platform
