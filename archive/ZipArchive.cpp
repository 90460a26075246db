// The archive handle, the count query and the entry query over minizip.
#include "archive/ZipArchive.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <new>
#include <vector>

#include "archive/EntryName.h"
#include "archive/ZipFileWindow.h"

namespace {

// The fixed part of a central directory record: no archive holds more
// entries than its file has room for, whatever its end record claims.
constexpr std::uint64_t kCentralRecordBytes = 46;

constexpr uLong kStored = 0;
constexpr uLong kDeflated = 8;

struct UnzFileTraits {
  using pointer = unzFile;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer archive) noexcept { unzClose(archive); }
};
using unique_unzfile = platform::unique_any<UnzFileTraits>;

// The entry that the local-header check opened, closed again on every way out.
class OpenedEntry {
 public:
  explicit OpenedEntry(unzFile archive) : archive_(archive) {}
  ~OpenedEntry() { unzCloseCurrentFile(archive_); }
  OpenedEntry(const OpenedEntry&) = delete;
  OpenedEntry& operator=(const OpenedEntry&) = delete;

 private:
  unzFile archive_;
};

}  // namespace

struct ZipArchiveState {
  // Opened here and handed to minizip, which closes it with the archive.
  ZipFileWindow file;
  // After file, so that it goes first.
  unique_unzfile archive;
  ZipEntry cachedEntry{};
  std::int64_t cachedIndex = -1;
  // Where the cursor stands when minizip cannot tell (after a failed move).
  std::int64_t cursor = 0;
  ZipCursorMoves moves{};
  // The local extra field of the latest request; kept for the next one.
  std::vector<unsigned char> localExtra;
};

void ZipArchiveStateDeleter::operator()(ZipArchiveState* state) const noexcept { delete state; }

namespace {

std::int64_t EntryCount(const ZipArchiveState& state) {
  unz_global_info64 info;
  if (unzGetGlobalInfo64(state.archive.get(), &info) != UNZ_OK) return 0;
  const std::uint64_t room = state.file.size() / kCentralRecordBytes;
  return static_cast<std::int64_t>(std::min<std::uint64_t>(info.number_entry, room));
}

ZipResult ReadEntry(ZipArchiveState& state, std::int64_t index, ZipEntry* entry) {
  unzFile archive = state.archive.get();

  // Bring the cursor to the entry: back to the first one only when asked for
  // an earlier entry, else forward one record at a time.
  unz64_file_pos where;
  bool onReadableRecord = unzGetFilePos64(archive, &where) == UNZ_OK;
  std::int64_t position = onReadableRecord ? static_cast<std::int64_t>(where.num_of_file) : state.cursor;
  if (index < position) {
    ++state.moves.toFirst;
    state.cursor = position = 0;
    if (unzGoToFirstFile(archive) != UNZ_OK) return ZRES_BAD_CENTRAL_RECORD;
    onReadableRecord = true;
  }
  while (position < index) {
    ++state.moves.toNext;
    if (unzGoToNextFile(archive) != UNZ_OK) {
      // From a readable record the failed step has moved onto the unreadable
      // one; from an unreadable record minizip does not move at all.
      if (onReadableRecord) state.cursor = position + 1;
      return ZRES_BAD_CENTRAL_RECORD;
    }
    state.cursor = ++position;
  }

  unz_file_info64 info;
  char raw[kEntryNameUnits];
  if (unzGetCurrentFileInfo64(archive, &info, raw, sizeof raw, nullptr, 0, nullptr, 0) != UNZ_OK) {
    return ZRES_BAD_CENTRAL_RECORD;
  }
  // A name of sizeof raw bytes or more arrives cut and unterminated.
  const std::size_t rawLength = std::min<std::size_t>(info.size_filename, sizeof raw);

  // minizip's check also lets bzip2 through; nothing but stored and deflated
  // entries is taken.
  if (info.compression_method != kStored && info.compression_method != kDeflated) return ZRES_BAD_LOCAL_HEADER;
  int method = 0;
  int level = 0;
  if (unzOpenCurrentFile2(archive, &method, &level, 1) != UNZ_OK) return ZRES_BAD_LOCAL_HEADER;
  std::uint64_t extraLength = 0;
  std::uint64_t extraStart = 0;
  {
    OpenedEntry opened(archive);
    const int length = unzGetLocalExtrafield(archive, nullptr, 0);
    if (length < 0) return ZRES_READ_FAILED;
    extraLength = static_cast<std::uint64_t>(length);
    // The entry's data starts right after the local extra field; minizip's
    // own read of that field would miss data placed before the archive.
    extraStart = unzGetCurrentFileZStreamPos64(archive) - extraLength;
  }
  if (extraLength > 0) {
    state.localExtra.resize(extraLength);
    if (!state.file.Seek(extraStart, ZLIB_FILEFUNC_SEEK_SET) ||
        state.file.Read(state.localExtra.data(), static_cast<std::uint32_t>(extraLength)) != extraLength) {
      return ZRES_READ_FAILED;
    }
  }

  entry->index = index;
  MakeEntryName(raw, rawLength, entry->name);
  entry->compressedSize = info.compressed_size;
  entry->uncompressedSize = info.uncompressed_size;
  state.cachedEntry = *entry;
  state.cachedIndex = index;
  return ZRES_OK;
}

}  // namespace

ZipHandle* OpenArchive(const char16_t* path) {
  if (!path) return nullptr;
  std::unique_ptr<ZipArchiveState, ZipArchiveStateDeleter> state(new (std::nothrow) ZipArchiveState);
  if (!state || !state->file.Open(path)) return nullptr;
  zlib_filefunc64_def functions = ZipFileWindow::FileFunctions();
  // On failure minizip has closed the file already.
  state->archive.reset(unzOpen2_64(&state->file, &functions));
  if (!state->archive) return nullptr;
  return new (std::nothrow) ZipHandle{kZipHandleArchive, std::move(state)};
}

ZipResult GetArchiveEntry(ZipHandle* handle, std::int64_t index, ZipEntry* entry) {
  if (entry) {
    entry->index = 0;
    entry->name[0] = u'\0';
    entry->uncompressedSize = 0;
  }
  if (!handle || !entry) return ZRES_BAD_ARGUMENT;
  if (handle->kind != kZipHandleArchive) return ZRES_WRONG_HANDLE;
  ZipArchiveState* state = handle->state.get();
  if (!state || !state->archive) return ZRES_BAD_ARGUMENT;

  const std::int64_t count = EntryCount(*state);
  if (index < -1 || index >= count) return ZRES_BAD_ARGUMENT;
  if (index == -1) {
    entry->index = count;
    entry->compressedSize = 0;
    return ZRES_OK;
  }
  if (index == state->cachedIndex) {
    *entry = state->cachedEntry;
    return ZRES_OK;
  }
  return ReadEntry(*state, index, entry);
}

ZipResult CloseArchive(ZipHandle* handle) {
  if (!handle) return ZRES_BAD_ARGUMENT;
  if (handle->kind != kZipHandleArchive) return ZRES_WRONG_HANDLE;
  delete handle;
  return ZRES_OK;
}

ZipCursorMoves GetArchiveCursorMoves(const ZipHandle* handle) {
  if (!handle || handle->kind != kZipHandleArchive || !handle->state) return ZipCursorMoves{};
  return handle->state->moves;
}
