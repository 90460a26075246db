/*
 * Marks a file or folder hidden and system, replacing the settable attributes it had before.
 */
#include "platform/testing/FileMarks.h"
#include "platform/win32/WideCast.h"

#include <windows.h>

namespace platform::testing {

bool MarkHiddenAndSystem(const std::u16string& path) {
  return ::SetFileAttributesW(win32::Wide(path.c_str()), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM) != FALSE;
}

}  // namespace platform::testing
