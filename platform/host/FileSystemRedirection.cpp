// Linux has no file system redirection: the calls answer as 32-bit Windows,
// which has none either.
#include "platform/FileSystemRedirection.h"

namespace platform {

bool Wow64DisableWow64FsRedirection(void** previous) {
  if (previous) *previous = nullptr;
  SetLastError(ERROR_INVALID_FUNCTION);
  return false;
}

bool Wow64RevertWow64FsRedirection(void*) {
  SetLastError(ERROR_INVALID_FUNCTION);
  return false;
}

}  // namespace platform
