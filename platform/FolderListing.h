#pragma once
// Folder listing: one entry per call, in the file system's order.
#include <cstdint>

#include "platform/Handle.h"
#include "platform/LinkName.h"

namespace platform {

// What FindNextFileW leaves as the last error at a listing's end.
constexpr std::uint32_t ERROR_NO_MORE_FILES = 18;

// The entry record: attribute bits and the terminated name.
struct FindData {
  std::uint32_t attributes;
  char16_t name[260];
};

// pattern is a folder path followed by "\*". Gives a listing handle or
// INVALID_HANDLE_VALUE; a drive root lists no "." and "..".
Handle FindFirstFileW(const char16_t* pattern, FindData* data) QUORBEL_LINK_NAME(FindFirstFileW);
bool FindNextFileW(Handle find, FindData* data) QUORBEL_LINK_NAME(FindNextFileW);
bool FindClose(Handle find) QUORBEL_LINK_NAME(FindClose);

}  // namespace platform
