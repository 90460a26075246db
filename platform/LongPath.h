#pragma once
// The long form of a path. The file functions take a drive path of up to 259
// units as it is (the classic limit, MAX_PATH less the terminator); a longer
// one only with "\\?\" before it, which lets them take up to 32,767 units
// and hands the names to the file system as they are, untrimmed.
#include <cstddef>

// The class library's string, for the one operation that takes it: the
// services that use the limits below need nothing of the class library.
class CString;

namespace platform {

constexpr std::size_t kClassicPathUnits = 259;
// The most that the long form holds, the prefix and the terminator counted.
constexpr std::size_t kLongPathUnits = 32767;
constexpr char16_t kLongPathPrefix[] = u"\\\\?\\";
constexpr std::size_t kLongPathPrefixUnits = 4;

constexpr bool NeedsLongForm(std::size_t units) { return units > kClassicPathUnits; }

// A terminated path of `units` units kept right after room for the prefix
// (kLongPathPrefixUnits units at `room`): what to hand the file functions.
// The path as it is while it fits the classic limit, so that names are
// trimmed as they always were; past it the prefix is written into the room
// and the long form given.
const char16_t* SystemPath(char16_t* room, std::size_t units);
// The same for a path kept on its own: the prefix is put before it when it
// does not fit the classic limit.
void MakeSystemPath(CString& path);

}  // namespace platform
