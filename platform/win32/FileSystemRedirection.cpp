// WoW64's file system redirection over kernel32 (both calls from Vista on;
// on 32-bit Windows they fail with ERROR_INVALID_FUNCTION).
#include "platform/FileSystemRedirection.h"

#include <windows.h>

namespace platform {

bool Wow64DisableWow64FsRedirection(void** previous) {
  return ::Wow64DisableWow64FsRedirection(previous) != FALSE;
}

bool Wow64RevertWow64FsRedirection(void* previous) { return ::Wow64RevertWow64FsRedirection(previous) != FALSE; }

}  // namespace platform
