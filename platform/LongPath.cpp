/*
 * Prefixes paths over the classic limit, either within the caller's buffer or by rebuilding a
 * CString.
 */
#include "platform/LongPath.h"

#include <cstring>

#include "platform/CString.h"

namespace platform {

const char16_t* SystemPath(char16_t* room, std::size_t units) {
  if (!NeedsLongForm(units)) return room + kLongPathPrefixUnits;
  // Leaves out the prefix's terminator, which would overwrite the path's first unit.
  std::memcpy(room, kLongPathPrefix, kLongPathPrefixUnits * sizeof(char16_t));
  return room;
}

void MakeSystemPath(CString& path) {
  // Call once per path: a lengthened one would be prefixed again.
  if (!NeedsLongForm(static_cast<std::size_t>(path.GetLength()))) return;
  CString longForm(kLongPathPrefix);
  longForm += path;
  path = longForm;
}

}  // namespace platform
