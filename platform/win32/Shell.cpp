// Special folders, file associations and launching, over shell32.
#include "platform/Shell.h"
#include "platform/win32/WideCast.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

namespace platform {

std::int32_t SHGetMalloc(ShellAllocator* allocator) {
  IMalloc* malloc = nullptr;
  // Success hands the caller a reference, to be given back through ShellAllocatorRelease after the
  // last ShellAllocatorFree.
  HRESULT hr = ::SHGetMalloc(&malloc);
  *allocator = SUCCEEDED(hr) ? malloc : nullptr;
  return hr;
}

void ShellAllocatorFree(ShellAllocator allocator, void* memory) {
  // The allocator itself must not be null here; null memory is ignored by IMalloc.
  static_cast<IMalloc*>(allocator)->Free(memory);
}

void ShellAllocatorRelease(ShellAllocator allocator) { static_cast<IMalloc*>(allocator)->Release(); }

// The caller owns the list it gets and returns it through ShellAllocatorFree.
std::int32_t SHGetSpecialFolderLocation(WindowHandle owner, int folder, ItemIdList* list) {
  LPITEMIDLIST found = nullptr;
  HRESULT hr = ::SHGetSpecialFolderLocation(static_cast<HWND>(owner), folder, &found);
  *list = SUCCEEDED(hr) ? found : nullptr;
  return hr;
}

// No capacity is passed: path must have room for MAX_PATH (260) units. Items that are not part of
// the file system give false.
bool SHGetPathFromIDListW(ItemIdList list, char16_t* path) {
  return ::SHGetPathFromIDListW(static_cast<LPCITEMIDLIST>(list), win32::Wide(path)) != FALSE;
}

// A value above 32 means success, and smaller ones are error codes. The result buffer needs
// MAX_PATH units.
std::intptr_t FindExecutableW(const char16_t* file, const char16_t* directory, char16_t* result) {
  return reinterpret_cast<std::intptr_t>(
      ::FindExecutableW(win32::Wide(file), win32::Wide(directory), win32::Wide(result)));
}

std::intptr_t ShellExecuteW(WindowHandle owner, const char16_t* verb, const char16_t* file,
                            const char16_t* parameters, const char16_t* directory, int show) {
  // The returned HINSTANCE is only a number to compare, not a module: above 32 the launch
  // succeeded, while 2, for example, means that the file was not found.
  return reinterpret_cast<std::intptr_t>(::ShellExecuteW(static_cast<HWND>(owner), win32::Wide(verb),
                                                         win32::Wide(file), win32::Wide(parameters),
                                                         win32::Wide(directory), show));
}

}  // namespace platform
