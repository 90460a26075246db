// minizip's cursor calls as the test programs link them: each hands over to
// minizip and counts on the archive it moves. An open of the reader notes
// which of minizip's archives it made, so that counts are asked by handle.
#include "support/ArchiveCursorMoves.h"

#include <cstdint>
#include <map>

#include <minizip/unzip.h>

namespace {

struct Moves {
  std::map<unzFile, ZipCursorMoves> byArchive;
  std::map<const ZipHandle*, unzFile> archiveOf;
  unzFile latestOpened = nullptr;
};

// The test programs run the reader on one thread.
Moves& TheMoves() {
  static Moves moves;
  return moves;
}

ZipHandle* Noted(ZipHandle* handle) {
  Moves& moves = TheMoves();
  if (handle) moves.archiveOf[handle] = moves.latestOpened;
  moves.latestOpened = nullptr;
  return handle;
}

}  // namespace

// The reader's link names, alike on both targets.
#define QUORBEL_OPEN_ARCHIVE _Z11OpenArchivePKDs
#define QUORBEL_OPEN_ARCHIVE_WHY _Z11OpenArchivePKDsPiPj
#define QUORBEL_JOIN(a, b) a##b
#define REAL(name) QUORBEL_JOIN(__real_, name)
#define DOUBLE(name) QUORBEL_JOIN(__wrap_, name)

extern "C" {
unzFile __real_unzOpen2_64(const void* path, zlib_filefunc64_def* functions);
int __real_unzClose(unzFile archive);
int __real_unzGoToFirstFile(unzFile archive);
int __real_unzGoToNextFile(unzFile archive);
ZipHandle* REAL(QUORBEL_OPEN_ARCHIVE)(const char16_t* path);
ZipHandle* REAL(QUORBEL_OPEN_ARCHIVE_WHY)(const char16_t* path, ZipResult* why, std::uint32_t* fileError);

unzFile __wrap_unzOpen2_64(const void* path, zlib_filefunc64_def* functions) {
  unzFile archive = __real_unzOpen2_64(path, functions);
  TheMoves().latestOpened = archive;
  if (archive) TheMoves().byArchive[archive] = ZipCursorMoves{};
  return archive;
}

int __wrap_unzClose(unzFile archive) {
  TheMoves().byArchive.erase(archive);
  return __real_unzClose(archive);
}

int __wrap_unzGoToFirstFile(unzFile archive) {
  ++TheMoves().byArchive[archive].toFirst;
  return __real_unzGoToFirstFile(archive);
}

int __wrap_unzGoToNextFile(unzFile archive) {
  ++TheMoves().byArchive[archive].toNext;
  return __real_unzGoToNextFile(archive);
}

ZipHandle* DOUBLE(QUORBEL_OPEN_ARCHIVE)(const char16_t* path) { return Noted(REAL(QUORBEL_OPEN_ARCHIVE)(path)); }

ZipHandle* DOUBLE(QUORBEL_OPEN_ARCHIVE_WHY)(const char16_t* path, ZipResult* why, std::uint32_t* fileError) {
  return Noted(REAL(QUORBEL_OPEN_ARCHIVE_WHY)(path, why, fileError));
}
}  // extern "C"

ZipCursorMoves GetArchiveCursorMoves(const ZipHandle* handle) {
  Moves& moves = TheMoves();
  const auto archive = moves.archiveOf.find(handle);
  if (archive == moves.archiveOf.end()) return ZipCursorMoves{};
  const auto counted = moves.byArchive.find(archive->second);
  return counted == moves.byArchive.end() ? ZipCursorMoves{} : counted->second;
}
