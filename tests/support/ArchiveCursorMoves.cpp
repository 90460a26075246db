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

extern "C" {
unzFile __real_unzOpen2_64(const void* path, zlib_filefunc64_def* functions);
int __real_unzClose(unzFile archive);
int __real_unzGoToFirstFile(unzFile archive);
int __real_unzGoToNextFile(unzFile archive);
ZipHandle* __real_quorbel_OpenArchive(const char16_t* path);
ZipHandle* __real_quorbel_OpenArchiveWithReason(const char16_t* path, ZipResult* why, std::uint32_t* fileError);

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

ZipHandle* __wrap_quorbel_OpenArchive(const char16_t* path) { return Noted(__real_quorbel_OpenArchive(path)); }

ZipHandle* __wrap_quorbel_OpenArchiveWithReason(const char16_t* path, ZipResult* why, std::uint32_t* fileError) {
  return Noted(__real_quorbel_OpenArchiveWithReason(path, why, fileError));
}
}  // extern "C"

ZipCursorMoves GetArchiveCursorMoves(const ZipHandle* handle) {
  Moves& moves = TheMoves();
  const auto archive = moves.archiveOf.find(handle);
  if (archive == moves.archiveOf.end()) return ZipCursorMoves{};
  const auto counted = moves.byArchive.find(archive->second);
  return counted == moves.byArchive.end() ? ZipCursorMoves{} : counted->second;
}
