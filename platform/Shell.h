#pragma once
// The shell: special folders, the program associated with a file's type, and
// starting a program or a verb on a file.
#include <cstdint>

#include "platform/Handle.h"
#include "platform/LinkName.h"

namespace platform {

// The shell's allocator (IMalloc) and an item-identifier list it frees.
using ShellAllocator = void*;
using ItemIdList = void*;

constexpr int CSIDL_APPDATA = 26;

constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// The test programs stand in for all of these (platform/testing/ShellDouble.cpp).
// Negative on failure, as HRESULTs are.
std::int32_t SHGetMalloc(ShellAllocator* allocator) QUORBEL_LINK_NAME(SHGetMalloc);
void ShellAllocatorFree(ShellAllocator allocator, void* memory) QUORBEL_LINK_NAME(ShellAllocatorFree);
void ShellAllocatorRelease(ShellAllocator allocator) QUORBEL_LINK_NAME(ShellAllocatorRelease);
std::int32_t SHGetSpecialFolderLocation(WindowHandle owner, int folder, ItemIdList* list)
    QUORBEL_LINK_NAME(SHGetSpecialFolderLocation);
// path holds MAX_PATH code units.
bool SHGetPathFromIDListW(ItemIdList list, char16_t* path) QUORBEL_LINK_NAME(SHGetPathFromIDListW);

// result holds MAX_PATH code units. Above 32 means success.
std::intptr_t FindExecutableW(const char16_t* file, const char16_t* directory, char16_t* result)
    QUORBEL_LINK_NAME(FindExecutableW);
std::intptr_t ShellExecuteW(WindowHandle owner, const char16_t* verb, const char16_t* file,
                            const char16_t* parameters, const char16_t* directory, int show)
    QUORBEL_LINK_NAME(ShellExecuteW);

}  // namespace platform
