#pragma once
// Folder listing: one entry per call, in the file system's order.
#include <cstdint>

#include "platform/Handle.h"
#include "platform/LinkName.h"

namespace platform {

// What FindNextFileW leaves as the last error at a listing's end.
constexpr std::uint32_t ERROR_NO_MORE_FILES = 18;

// The entry record: attribute bits, the reparse tag (dwReserved0 of the
// system's record) when the attributes carry FILE_ATTRIBUTE_REPARSE_POINT and
// 0 otherwise, and the terminated name.
struct FindData {
  std::uint32_t attributes;
  std::uint32_t reparseTag;
  char16_t name[260];
};

// Reparse tags of links to other names: junctions, mount points, symbolic
// links. Cloud, deduplicated and projected files and folders are not.
constexpr std::uint32_t IO_REPARSE_TAG_MOUNT_POINT = 0xA0000003u;
constexpr std::uint32_t IO_REPARSE_TAG_SYMLINK = 0xA000000Cu;
constexpr bool IsNameSurrogate(std::uint32_t tag) { return (tag & 0x20000000u) != 0; }

// pattern is a folder path followed by "\*". Gives a listing handle or
// INVALID_HANDLE_VALUE; a drive root lists no "." and "..".
Handle FindFirstFileW(const char16_t* pattern, FindData* data) QUORBEL_LINK_NAME(FindFirstFileW);
bool FindNextFileW(Handle find, FindData* data) QUORBEL_LINK_NAME(FindNextFileW);
bool FindClose(Handle find) QUORBEL_LINK_NAME(FindClose);

}  // namespace platform
