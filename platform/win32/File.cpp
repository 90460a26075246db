// Files over kernel32: no security attributes, no template file.
#include "platform/File.h"
#include "platform/win32/WideCast.h"

#include <windows.h>

namespace platform {

using win32::Wide;

// A failed open returns INVALID_HANDLE_VALUE, not null. attributes also carries the FILE_FLAG_
// bits.
Handle CreateFileW(const char16_t* path, std::uint32_t access, std::uint32_t share, std::uint32_t disposition,
                   std::uint32_t attributes) {
  return ::CreateFileW(Wide(path), access, share, nullptr, disposition, attributes, nullptr);
}

// Reads from the handle's own file position and moves it on. At the end of a file it succeeds with
// a count of 0, so a loop must stop on the count, not on false.
bool ReadFile(Handle file, void* buffer, std::uint32_t size, std::uint32_t* read) {
  DWORD got = 0;
  const bool ok = ::ReadFile(file, buffer, size, &got, nullptr) != FALSE;
  if (read) *read = got;
  return ok;
}

bool ReadFileAt(Handle file, std::uint64_t offset, void* buffer, std::uint32_t size, std::uint32_t* read) {
  // On a handle opened for synchronous use the read is still made at once;
  // the structure only names where.
  OVERLAPPED at = {};
  // The offset goes in as two halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  bool ok = ::ReadFile(file, buffer, size, &got, &at) != FALSE;
  // A read that starts at the end says so instead of reading nothing.
  if (!ok && ::GetLastError() == ERROR_HANDLE_EOF) {
    ok = true;
    got = 0;
  }
  if (read) *read = got;
  return ok;
}

// Seeks, then reads: two calls that share the handle's file position, so another use of the handle
// between them would move the read.
bool ReadFileFrom(Handle file, std::uint64_t offset, void* buffer, std::uint32_t size, std::uint32_t* read) {
  // Set first, so that a failed seek leaves a count of 0 too.
  if (read) *read = 0;
  LARGE_INTEGER move;
  move.QuadPart = static_cast<LONGLONG>(offset);
  if (!::SetFilePointerEx(file, move, nullptr, FILE_BEGIN)) return false;
  DWORD got = 0;
  const bool ok = ::ReadFile(file, buffer, size, &got, nullptr) != FALSE;
  if (read) *read = got;
  return ok;
}

bool WriteFile(Handle file, const void* data, std::uint32_t size, std::uint32_t* written) {
  DWORD put = 0;
  const bool ok = ::WriteFile(file, data, size, &put, nullptr) != FALSE;
  if (written) *written = put;
  return ok;
}

// A distance of 0 from FILE_CURRENT just tells the position. On failure newPosition keeps its old
// value.
bool SetFilePointerEx(Handle file, std::int64_t distance, std::int64_t* newPosition, std::uint32_t origin) {
  LARGE_INTEGER move;
  move.QuadPart = distance;
  LARGE_INTEGER position;
  position.QuadPart = 0;
  const bool ok = ::SetFilePointerEx(file, move, &position, origin) != FALSE;
  if (ok && newPosition) *newPosition = position.QuadPart;
  return ok;
}

bool GetFileSizeEx(Handle file, std::int64_t* size) {
  LARGE_INTEGER value;
  value.QuadPart = 0;
  const bool ok = ::GetFileSizeEx(file, &value) != FALSE;
  if (ok && size) *size = value.QuadPart;
  return ok;
}

// The volume serial number and both index halves together tell whether two open handles are the
// same file.
bool GetFileInformationByHandle(Handle file, FileInformation* information) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(file, &info)) return false;
  information->fileAttributes = info.dwFileAttributes;
  information->volumeSerialNumber = info.dwVolumeSerialNumber;
  information->fileIndexHigh = info.nFileIndexHigh;
  information->fileIndexLow = info.nFileIndexLow;
  return true;
}

// Cuts or extends the file at the handle's current position, so the seek comes first.
bool SetEndOfFile(Handle file) { return ::SetEndOfFile(file) != FALSE; }

// Not for the handles of FindFirstFileW, which FindClose ends.
bool CloseHandle(Handle handle) { return ::CloseHandle(handle) != FALSE; }

bool DeleteFileW(const char16_t* path) { return ::DeleteFileW(Wide(path)) != FALSE; }

bool CreateDirectoryW(const char16_t* path) { return ::CreateDirectoryW(Wide(path), nullptr) != FALSE; }

bool RemoveDirectoryW(const char16_t* path) { return ::RemoveDirectoryW(Wide(path)) != FALSE; }

std::uint32_t GetLastError() { return ::GetLastError(); }

void SetLastError(std::uint32_t error) { ::SetLastError(error); }

// Returns the length without the terminator or, when capacity is too small, the size needed with
// it; 0 means failure.
std::uint32_t GetTempPathW(std::uint32_t capacity, char16_t* buffer) {
  return ::GetTempPathW(capacity, Wide(buffer));
}

std::uint32_t GetFileAttributesW(const char16_t* path) { return ::GetFileAttributesW(Wide(path)); }

}  // namespace platform
