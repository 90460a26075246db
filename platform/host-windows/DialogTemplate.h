#pragma once
// Dialog templates as the resource compiler writes them: the classic
// DLGTEMPLATE form and the extended DIALOGEX form (signature 0x0001, 0xFFFF).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::host {

constexpr std::uint32_t kDialogSetFont = 0x40;  // DS_SETFONT

// A name or an ordinal (0xFFFF and a number); neither when both are empty.
struct NameOrOrdinal {
  std::u16string name;
  std::uint16_t ordinal = 0;
  bool isOrdinal = false;
};

struct DialogItemTemplate {
  std::uint32_t helpId = 0;
  std::uint32_t exStyle = 0;
  std::uint32_t style = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  int id = 0;
  NameOrOrdinal windowClass;
  NameOrOrdinal title;
  std::uint16_t extraSize = 0;
};

struct DialogTemplate {
  bool extended = false;
  std::uint32_t helpId = 0;
  std::uint32_t exStyle = 0;
  std::uint32_t style = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal windowClass;
  std::u16string title;
  // The font block, present with DS_SETFONT.
  bool hasFont = false;
  std::uint16_t pointSize = 0;
  std::uint16_t weight = 0;
  bool italic = false;
  std::uint8_t charset = 0;
  std::u16string face;
  std::vector<DialogItemTemplate> items;
};

// false when the bytes end before the template does.
bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate* out);

}  // namespace platform::host
