// The module's resources through the system's loader, which picks the
// language of each resource from the user's settings.
#include "platform/Resources.h"
#include "platform/win32/WideCast.h"

#include <windows.h>

namespace platform {

std::u16string LoadStringResource(std::uint32_t id) {
  // With no buffer the loader hands out the read-only text in place.
  const char16_t* text = nullptr;
  const int length = ::LoadStringW(::GetModuleHandleW(nullptr), id, win32::WidePointerOut(&text), 0);
  if (length <= 0 || !text) return std::u16string();
  return std::u16string(text, static_cast<std::size_t>(length));
}

ResourceBytes FindResourceBytes(std::uint32_t type, std::uint32_t id) {
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
  if (!found) return {nullptr, 0};
  HGLOBAL loaded = ::LoadResource(module, found);
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  if (!data) return {nullptr, 0};
  return {data, static_cast<std::uint32_t>(::SizeofResource(module, found))};
}

std::uint16_t GetUserDefaultUILanguage() { return ::GetUserDefaultUILanguage(); }

}  // namespace platform
