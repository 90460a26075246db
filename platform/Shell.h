#pragma once
// The shell: special folders, the program associated with a file's type, and
// starting a program or a verb on a file.
#include <cstdint>

#include "platform/Handle.h"

namespace platform {

// The shell's allocator (IMalloc) and an item-identifier list it frees.
using ShellAllocator = void*;
using ItemIdList = void*;

constexpr int CSIDL_APPDATA = 26;

constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// Negative on failure, as HRESULTs are.
std::int32_t SHGetMalloc(ShellAllocator* allocator);
void ShellAllocatorFree(ShellAllocator allocator, void* memory);
void ShellAllocatorRelease(ShellAllocator allocator);
std::int32_t SHGetSpecialFolderLocation(WindowHandle owner, int folder, ItemIdList* list);
// path holds MAX_PATH code units.
bool SHGetPathFromIDListW(ItemIdList list, char16_t* path);

// result holds MAX_PATH code units. Above 32 means success.
std::intptr_t FindExecutableW(const char16_t* file, const char16_t* directory, char16_t* result);
std::intptr_t ShellExecuteW(WindowHandle owner, const char16_t* verb, const char16_t* file,
                            const char16_t* parameters, const char16_t* directory, int show);

}  // namespace platform
