// Folder listing over FindFirstFileExW: the basic record (no short names to
// make) and large fetches, copied into our record without allocating. Where
// the system refuses that form (before Windows 7), the plain FindFirstFileW.
#include "platform/FolderListing.h"
#include "platform/win32/FastListing.h"
#include "platform/win32/WideCast.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

namespace platform {

namespace {

static_assert(sizeof(FindData::name) == sizeof(WIN32_FIND_DATAW::cFileName),
              "the entry record holds any name the system gives");

void Fill(const WIN32_FIND_DATAW& found, FindData* data) {
  data->attributes = found.dwFileAttributes;
  // dwReserved0 means something only beside the reparse bit.
  data->reparseTag = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? found.dwReserved0 : 0;
  // The system terminates cFileName within its 260 units.
  const std::size_t units = ::wcsnlen(found.cFileName, MAX_PATH - 1);
  std::memcpy(data->name, win32::Utf16(found.cFileName), units * sizeof(char16_t));
  data->name[units] = u'\0';
}

}  // namespace

Handle FindFirstFileW(const char16_t* pattern, FindData* data) {
  WIN32_FIND_DATAW found;
  HANDLE find = INVALID_HANDLE_VALUE;
  if (!win32::fastFormRefused) {
    find = win32::FindFirstFast(pattern, &found);
    // Any other failure is the folder's own; this one is the form's.
    if (find == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_INVALID_PARAMETER)
      win32::fastFormRefused = true;
  }
  if (win32::fastFormRefused) find = ::FindFirstFileW(win32::Wide(pattern), &found);
  if (find != INVALID_HANDLE_VALUE) Fill(found, data);
  return find;
}

bool FindNextFileW(Handle find, FindData* data) {
  WIN32_FIND_DATAW found;
  if (!::FindNextFileW(find, &found)) return false;
  Fill(found, data);
  return true;
}

bool FindClose(Handle find) { return ::FindClose(find) != FALSE; }

}  // namespace platform
