/*
 * Keeps a file's contents in a string behind a handle. CreateMemoryFile registers the object; the
 * write, size and close calls look it up by that handle and return false when it is no memory
 * file. Writes only append, and each one either goes in whole or leaves the contents as they were.
 */
#include "platform/host/testing/MemoryFile.h"

#include <new>

#include "platform/File.h"
#include "platform/host/HostErrors.h"
#include "platform/host/HostHandles.h"

namespace platform::host {
namespace {

struct MemoryFileObject : HandleObject {
  static constexpr HandleKind kKind = HandleKind::kMemoryFile;
  MemoryFileObject() : HandleObject(kKind) {}
  std::size_t capacity = 0;
  std::string bytes;
  std::uint64_t writes = 0;
};

}  // namespace

Handle CreateMemoryFile(std::size_t capacity) {
  auto* file = new (std::nothrow) MemoryFileObject;
  if (!file) {
    SetLastError(kErrorNotEnoughMemory);
    return INVALID_HANDLE_VALUE;
  }
  file->capacity = capacity;
  SetLastError(ERROR_SUCCESS);
  return RegisterHandle(file);
}

// The state points at the file's own string, not a copy, so it must not be used once the file is
// closed.
bool GetMemoryFileState(Handle handle, MemoryFileState* state) {
  if (!IsMemoryFile(handle)) return false;
  const auto* file = static_cast<const MemoryFileObject*>(handle);
  *state = MemoryFileState{&file->bytes, file->writes};
  return true;
}

bool IsMemoryFile(Handle handle) { return IsHandleOfKind(handle, HandleKind::kMemoryFile); }

bool WriteMemoryFile(Handle handle, const void* data, std::uint32_t size, std::uint32_t* written) {
  if (written) *written = 0;
  auto* file = Lookup<MemoryFileObject>(handle);
  if (!file) return false;
  // Counted before the checks, so that refused writes count too.
  ++file->writes;
  // The contents never exceed the capacity, so the subtraction cannot wrap, whereas adding the
  // sizes could at the default capacity. With capacity 10 and 8 bytes held, 3 more are refused.
  if (size > file->capacity - file->bytes.size()) {
    SetLastError(ERROR_DISK_FULL);
    return false;
  }
  try {
    file->bytes.append(static_cast<const char*>(data), size);
  } catch (const std::bad_alloc&) {
    SetLastError(kErrorNotEnoughMemory);
    return false;
  }
  if (written) *written = size;
  return true;
}

bool GetMemoryFileSize(Handle handle, std::int64_t* size) {
  auto* file = Lookup<MemoryFileObject>(handle);
  if (!file) return false;
  *size = static_cast<std::int64_t>(file->bytes.size());
  return true;
}

bool CloseMemoryFile(Handle handle) {
  auto* file = Lookup<MemoryFileObject>(handle);
  if (!file) return false;
  ReleaseHandle(file);
  return true;
}

}  // namespace platform::host
