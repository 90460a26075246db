#pragma once
// Drive letters of the host build: each mapped letter names a folder of the
// machine; an unmapped letter is a drive that is not ready. C: is mapped at
// its first use to a private scratch folder, removed when the process ends.
#include <cstddef>
#include <string>

namespace platform::host {

// letter is A to Z in either case; false for anything else. A folder given
// again replaces the earlier one.
bool MapDrive(char16_t letter, const std::string& folder);
void UnmapDrive(char16_t letter);
bool IsDriveMapped(char16_t letter);

// A platform path's place on the machine, in a fixed buffer.
struct NativePath {
  // Linux's limit on a path, its terminator counted (PATH_MAX).
  static constexpr std::size_t kCapacity = 4096;
  // Room for one more character past the limit while a name is converted.
  char text[kCapacity + 4];
  std::size_t length;
  bool driveRoot;  // the path names the drive's root folder
};

// Resolves a path of the form "X:", "X:\" or "X:\a\b" (either slash; "."
// and ".." taken textually, never above the root; names trimmed as Windows
// trims them: the last name of the path loses its trailing dots and spaces,
// any other name its last dot), or "\\?\" and such a path, whose names are
// taken as they stand. As on Windows, a path of more than 259 units needs
// that long form, which holds up to 32,766 (a listing's pattern counted in
// both). On failure sets the last error
// (ERROR_PATH_NOT_FOUND for a drive that is not ready or a path without a
// drive) and gives false. With a length, the first `length` units are the
// folder of a longer path (a listing's pattern follows), so its last name is
// trimmed as one inside a path.
bool ResolvePath(const char16_t* path, std::size_t length, NativePath* out);
bool ResolvePath(const char16_t* path, NativePath* out);

}  // namespace platform::host
