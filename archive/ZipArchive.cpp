// The archive handle, the count query and the entry query over minizip.
#include "archive/ZipArchive.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "archive/EntryName.h"
#include "archive/MinizipMemory.h"
#include "archive/ReaderShortage.h"
#include "archive/ZipFileWindow.h"
#include "archive/ZipFormat.h"
#include "archive/ZipReadAhead.h"

namespace {

constexpr std::uint16_t kDataDescriptorFlag = 8;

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

// An entry stored with more name bytes than the record's name holds: its
// whole stored name and the end of it that holds its extension; made for the
// first such entry of an archive and used for every later one.
struct ZipLongName {
  char raw[kWholeNameUnits - 1];
  char16_t end[kWholeNameUnits];
};

struct ZipArchiveState {
  // Opened here and handed to minizip, which closes it with the archive.
  ZipFileWindow file;
  // After file, so that it goes first.
  unique_unzfile archive;
  // After both: every read ahead ends before the file closes.
  LocalHeaderReads headers{file};
  ZipEntry cachedEntry{};
  std::int64_t cachedIndex = -1;
  std::unique_ptr<ZipLongName> longName;
  // Whether the cached entry's name ends in longName's, else in its record's.
  bool cachedNameIsLong = false;
  // Where the cursor stands when minizip cannot tell (after a failed move).
  std::int64_t cursor = 0;
};

void ZipArchiveStateDeleter::operator()(ZipArchiveState* state) const noexcept { delete state; }

namespace {

std::int64_t EntryCount(const ZipArchiveState& state) {
  unz_global_info64 info;
  if (unzGetGlobalInfo64(state.archive.get(), &info) != UNZ_OK) return 0;
  // No archive holds more entries than its file has room for, whatever its
  // end record claims.
  const std::uint64_t room = state.file.size() / kCentralRecordBytes;
  return static_cast<std::int64_t>(std::min<std::uint64_t>(info.number_entry, room));
}

// Where the local header of the entry that minizip has just read stands in the
// file, from that central record as the window holds it: minizip begins each
// record read with a seek to the record, and the distance between that and
// its position in the directory is the data before the archive. False when
// only minizip can tell (an offset in a zip64 field) or the record read back
// is not the one minizip gave.
bool LocalHeaderPosition(ZipArchiveState& state, const unz_file_info64& info, std::uint64_t* position,
                         std::uint64_t* recordAt, std::uint64_t* before) {
  const std::uint64_t record = state.file.lastAbsoluteSeek();
  // 0 also when minizip knows no current record.
  const std::uint64_t inDirectory = unzGetOffset64(state.archive.get());
  if (inDirectory == 0 || inDirectory > record) return false;
  unsigned char bytes[kCentralRecordBytes];
  if (!state.file.Seek(record, ZLIB_FILEFUNC_SEEK_SET) || state.file.Read(bytes, sizeof bytes) != sizeof bytes) {
    return false;
  }
  if (Get32(bytes) != kCentralSignature || Get16(bytes + 10) != info.compression_method ||
      Get32(bytes + 16) != info.crc || Get16(bytes + 28) != info.size_filename) {
    return false;
  }
  const std::uint32_t offset = Get32(bytes + 42);
  if (offset == kNoValue32) return false;
  *position = offset + (record - inDirectory);
  *recordAt = record;
  *before = record - inDirectory;
  return true;
}

// The check that minizip's open-current-entry makes, over the window: the
// signature, the method, CRC and sizes unless bit 3 defers them (a 0xFFFFFFFF
// size is left to the zip64 field, as minizip leaves it), the name length.
bool CheckLocalHeader(const unsigned char* header, std::uint64_t position, const unz_file_info64& info,
                      std::uint64_t* extraStart, std::uint64_t* extraLength) {
  if (Get32(header) != kLocalSignature || Get16(header + 8) != info.compression_method) return false;
  if ((Get16(header + 6) & kDataDescriptorFlag) == 0) {
    const std::uint32_t compressed = Get32(header + 18);
    const std::uint32_t uncompressed = Get32(header + 22);
    if (Get32(header + 14) != info.crc || (compressed != kNoValue32 && compressed != info.compressed_size) ||
        (uncompressed != kNoValue32 && uncompressed != info.uncompressed_size)) {
      return false;
    }
  }
  if (Get16(header + 26) != info.size_filename) return false;
  *extraLength = Get16(header + 28);
  *extraStart = position + kLocalHeaderBytes + info.size_filename;
  return true;
}

// The same over the windows.
bool CheckLocalHeader(ZipFileWindow& file, std::uint64_t position, const unz_file_info64& info,
                      std::uint64_t* extraStart, std::uint64_t* extraLength) {
  unsigned char header[kLocalHeaderBytes];
  if (!file.Seek(position, ZLIB_FILEFUNC_SEEK_SET) || file.Read(header, sizeof header) != sizeof header)
    return false;
  return CheckLocalHeader(header, position, info, extraStart, extraLength);
}

// minizip's own check, opened and closed again; for the entries whose local
// header only minizip can find.
ZipResult CheckLocalHeaderByMinizip(unzFile archive, std::uint64_t* extraStart, std::uint64_t* extraLength) {
  int method = 0;
  int level = 0;
  if (unzOpenCurrentFile2(archive, &method, &level, 1) != UNZ_OK) return ZRES_BAD_LOCAL_HEADER;
  OpenedEntry opened(archive);
  const int length = unzGetLocalExtrafield(archive, nullptr, 0);
  if (length < 0) return ZRES_READ_FAILED;
  *extraLength = static_cast<std::uint64_t>(length);
  // The entry's data starts right after the local extra field; minizip's
  // own read of that field would miss data placed before the archive.
  *extraStart = unzGetCurrentFileZStreamPos64(archive) - *extraLength;
  return ZRES_OK;
}

// Reads length bytes from start through a small buffer: the field is only
// checked for being there in full, and this takes no memory.
bool ReadThrough(ZipFileWindow& file, std::uint64_t start, std::uint64_t length) {
  if (!file.Seek(start, ZLIB_FILEFUNC_SEEK_SET)) return false;
  unsigned char chunk[1024];
  while (length > 0) {
    const auto take = static_cast<std::uint32_t>(std::min<std::uint64_t>(length, sizeof chunk));
    if (file.Read(chunk, take) != take) return false;
    length -= take;
  }
  return true;
}

// The rest of a local extra field that is longer than its central one, from
// `from` to `end`: exactly those bytes when they are few, else through the
// windows.
bool ReadRest(ZipFileWindow& file, std::uint64_t from, std::uint64_t end) {
  unsigned char rest[4096];
  if (end - from > sizeof rest) return ReadThrough(file, from, end - from);
  const auto length = static_cast<std::uint32_t>(end - from);
  return file.ReadAt(from, rest, length) == length;
}

// Whether the reader's windows or minizip found no memory since it was made.
class ShortageWatch {
 public:
  ShortageWatch() : before_(ReaderShortages()) {}
  bool RanShort() const { return ReaderShortages() != before_; }

 private:
  std::uint32_t before_;
};

ZipResult ReadEntry(ZipArchiveState& state, std::int64_t index, ZipEntry* entry, std::uint32_t waitMilliseconds) {
  const ShortageWatch watch;
  unzFile archive = state.archive.get();

  // Bring the cursor to the entry: back to the first one only when asked for
  // an earlier entry, else forward one record at a time.
  unz64_file_pos where;
  bool onReadableRecord = unzGetFilePos64(archive, &where) == UNZ_OK;
  std::int64_t position = onReadableRecord ? static_cast<std::int64_t>(where.num_of_file) : state.cursor;
  if (index < position) {
    state.cursor = position = 0;
    if (unzGoToFirstFile(archive) != UNZ_OK) return ZRES_BAD_CENTRAL_RECORD;
    onReadableRecord = true;
  }
  while (position < index) {
    if (unzGoToNextFile(archive) != UNZ_OK) {
      // From a readable record the failed step has moved onto the unreadable
      // one; from an unreadable record minizip does not move at all.
      if (onReadableRecord) state.cursor = position + 1;
      return ZRES_BAD_CENTRAL_RECORD;
    }
    state.cursor = ++position;
  }

  // The name is read whole once an entry of the archive needed it; until
  // then the record's bytes are enough.
  unz_file_info64 info;
  char shortRaw[kEntryNameUnits];
  char* raw = state.longName ? state.longName->raw : shortRaw;
  uLong rawSize = state.longName ? sizeof state.longName->raw : sizeof shortRaw;
  if (unzGetCurrentFileInfo64(archive, &info, raw, rawSize, nullptr, 0, nullptr, 0) != UNZ_OK) {
    return ZRES_BAD_CENTRAL_RECORD;
  }
  // The record's name takes the first bytes, cut; more need the whole name.
  const std::size_t recordLength = std::min<std::size_t>(info.size_filename, sizeof shortRaw);
  const bool longName = info.size_filename >= sizeof shortRaw;
  if (longName && !state.longName) {
    state.longName.reset(new (std::nothrow) ZipLongName);
    if (!state.longName) return ZRES_OUT_OF_MEMORY;
    raw = state.longName->raw;
    rawSize = sizeof state.longName->raw;
    if (unzGetCurrentFileInfo64(archive, &info, raw, rawSize, nullptr, 0, nullptr, 0) != UNZ_OK) {
      return ZRES_BAD_CENTRAL_RECORD;
    }
  }

  // minizip's check also lets bzip2 through; nothing but stored and deflated
  // entries is taken.
  if (info.compression_method != kStored && info.compression_method != kDeflated) return ZRES_BAD_LOCAL_HEADER;
  std::uint64_t extraLength = 0;
  std::uint64_t extraStart = 0;
  std::uint64_t localHeader = 0;
  std::uint64_t record = 0;
  std::uint64_t before = 0;
  if (LocalHeaderPosition(state, info, &localHeader, &record, &before)) {
    // The header with its name and extra field as the central record gives
    // their lengths: from a window that holds them, else read ahead.
    const auto length = static_cast<std::uint32_t>(kLocalHeaderBytes + info.size_filename + info.size_file_extra);
    const unsigned char* bytes = nullptr;
    std::uint32_t got = 0;
    LocalHeaderReads::Fetched fetched = LocalHeaderReads::Fetched::kNone;
    if (!state.file.Holds(localHeader, length)) {
      const LocalHeaderReads::Entry where = {index, EntryCount(state), record, before, localHeader, length};
      fetched = state.headers.Fetch(where, waitMilliseconds, &bytes, &got);
      if (fetched == LocalHeaderReads::Fetched::kStillReading) return ZRES_STILL_READING;
    }
    if (fetched == LocalHeaderReads::Fetched::kBytes) {
      if (got < kLocalHeaderBytes || !CheckLocalHeader(bytes, localHeader, info, &extraStart, &extraLength))
        return ZRES_BAD_LOCAL_HEADER;
      // Only the part of the field past what came with the header is read.
      const std::uint64_t have = localHeader + got;
      const std::uint64_t extraEnd = extraStart + extraLength;
      if (extraLength > info.size_file_extra) {
        state.headers.NoteLongerLocalExtra(static_cast<std::uint32_t>(extraLength - info.size_file_extra));
      }
      if (extraLength > 0 && have < extraEnd && !ReadRest(state.file, std::max(have, extraStart), extraEnd))
        return ZRES_READ_FAILED;
    } else {
      if (!CheckLocalHeader(state.file, localHeader, info, &extraStart, &extraLength))
        return ZRES_BAD_LOCAL_HEADER;
      if (extraLength > 0 && !ReadThrough(state.file, extraStart, extraLength)) return ZRES_READ_FAILED;
    }
  } else {
    const ZipResult checked = CheckLocalHeaderByMinizip(archive, &extraStart, &extraLength);
    if (checked != ZRES_OK) return checked;
    if (extraLength > 0 && !ReadThrough(state.file, extraStart, extraLength)) return ZRES_READ_FAILED;
  }
  // A read refused for want of memory, or failed by the file, may have been
  // made up for by another way in; the entry is still not taken as read.
  if (watch.RanShort()) return ZRES_OUT_OF_MEMORY;
  if (state.file.fileFailed()) return ZRES_FILE_FAILED;

  entry->index = index;
  const std::size_t nameUnits = MakeEntryName(raw, recordLength, entry->name);
  if (longName) MakeEntryNameEnd(raw, info.size_filename, state.longName->end);
  state.cachedNameIsLong = longName;
  entry->compressedSize = info.compressed_size;
  entry->uncompressedSize = info.uncompressed_size;
  // Field by field, the name up to its terminator: the whole record is
  // mostly unused name units, and this copy is made for every entry.
  state.cachedEntry.index = entry->index;
  std::memcpy(state.cachedEntry.name, entry->name, (nameUnits + 1) * sizeof(char16_t));
  state.cachedEntry.compressedSize = entry->compressedSize;
  state.cachedEntry.uncompressedSize = entry->uncompressedSize;
  state.cachedIndex = index;
  return ZRES_OK;
}

}  // namespace

ZipHandle* OpenArchive(const char16_t* path) { return OpenArchive(path, nullptr); }

ZipHandle* OpenArchive(const char16_t* path, ZipResult* why, std::uint32_t* fileError) {
  ZipResult ignored = ZRES_OK;
  if (!why) why = &ignored;
  std::uint32_t ignoredError = 0;
  if (!fileError) fileError = &ignoredError;
  *why = ZRES_BAD_ARGUMENT;
  *fileError = 0;
  if (!path) return nullptr;
  std::unique_ptr<ZipArchiveState, ZipArchiveStateDeleter> state(new (std::nothrow) ZipArchiveState);
  if (!state) {
    NoteReaderShortage();
    *why = ZRES_OUT_OF_MEMORY;
    return nullptr;
  }
  const ShortageWatch watch;
  const auto fileFailed = [&] {
    if (!state->file.fileFailed()) return false;
    *why = ZRES_FILE_FAILED;
    *fileError = state->file.fileError();
    return true;
  };
  if (!state->file.Open(path)) {
    if (watch.RanShort()) *why = ZRES_OUT_OF_MEMORY;
    else fileFailed();
    return nullptr;
  }
  zlib_filefunc64_def functions = ZipFileWindow::FileFunctions();
  // minizip closes the file on most of its failures; the state closes it otherwise.
  state->archive.reset(unzOpen2_64(&state->file, &functions));
  // minizip searches on past a read that failed, for want of memory or by
  // the file, and what it finds then need not be the archive's directory.
  if (watch.RanShort()) {
    *why = ZRES_OUT_OF_MEMORY;
    return nullptr;
  }
  if (fileFailed()) return nullptr;
  if (!state->archive) return nullptr;
  ZipHandle* handle = new (std::nothrow) ZipHandle{kZipHandleArchive, std::move(state)};
  if (!handle) NoteReaderShortage();
  *why = handle ? ZRES_OK : ZRES_OUT_OF_MEMORY;
  return handle;
}

ZipResult GetArchiveEntry(ZipHandle* handle, std::int64_t index, ZipEntry* entry) {
  return GetArchiveEntry(handle, index, entry, kWaitWithoutEnd);
}

ZipResult GetArchiveEntry(ZipHandle* handle, std::int64_t index, ZipEntry* entry,
                          std::uint32_t waitMilliseconds) {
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
  const ShortageWatch watch;
  state->file.ForgetFileFailure();
  const ZipResult result = ReadEntry(*state, index, entry, waitMilliseconds);
  if (result == ZRES_STILL_READING) return result;
  // A window or minizip without memory, or a file that fails, reads as
  // damage; neither is.
  if (result != ZRES_OK && watch.RanShort()) return ZRES_OUT_OF_MEMORY;
  if (result != ZRES_OK && state->file.fileFailed()) return ZRES_FILE_FAILED;
  return result;
}

std::uint32_t GetArchiveFileError(const ZipHandle* handle) {
  if (!handle || handle->kind != kZipHandleArchive || !handle->state) return 0;
  return handle->state->file.fileError();
}

ZipResult CloseArchive(ZipHandle* handle) {
  if (!handle) return ZRES_BAD_ARGUMENT;
  if (handle->kind != kZipHandleArchive) return ZRES_WRONG_HANDLE;
  delete handle;
  return ZRES_OK;
}

const char16_t* GetArchiveEntryNameEnd(const ZipHandle* handle) {
  if (!handle || handle->kind != kZipHandleArchive || !handle->state) return u"";
  const ZipArchiveState& state = *handle->state;
  return state.cachedNameIsLong ? state.longName->end : state.cachedEntry.name;
}
