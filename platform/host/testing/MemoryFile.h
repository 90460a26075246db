#pragma once
// A file held in memory, for a test or a fuzzer that wants what the program
// writes without a disk under it. WriteFile, GetFileSizeEx and CloseHandle
// take its handle as they take a file opened for writing only (its writes
// count in the file services' largest write); the other file services fail
// on it as on an invalid handle.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/Handle.h"

namespace platform::host {

// A new empty memory file. A write that would take it past `capacity` bytes
// fails whole with ERROR_DISK_FULL, as on a full disk. INVALID_HANDLE_VALUE
// when there is no memory for it.
Handle CreateMemoryFile(std::size_t capacity = std::numeric_limits<std::size_t>::max());

struct MemoryFileState {
  const std::string* bytes;  // everything written so far
  std::uint64_t writes;      // calls of WriteFile, failed ones included
};
// What a live memory file holds; false for any other handle.
bool GetMemoryFileState(Handle file, MemoryFileState* state);

// For the file services: whether the handle is a memory file, and its calls.
bool IsMemoryFile(Handle handle);
bool WriteMemoryFile(Handle file, const void* data, std::uint32_t size, std::uint32_t* written);
bool GetMemoryFileSize(Handle file, std::int64_t* size);
bool CloseMemoryFile(Handle file);

}  // namespace platform::host
