#pragma once
// The directory cursor's moves through minizip since an archive was opened,
// for the tests that hold the reader to one step per entry. Counted by a
// double of minizip's cursor calls that the test programs link in front of
// minizip's own (the linker's --wrap, set by quorbel_test_support).
#include <cstdint>

#include "archive/ZipArchive.h"

struct ZipCursorMoves {
  std::uint64_t toFirst;
  std::uint64_t toNext;
};
// All zero for no handle or one that is not open.
ZipCursorMoves GetArchiveCursorMoves(const ZipHandle* handle);
