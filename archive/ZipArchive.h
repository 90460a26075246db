#pragma once
// The archive directory reader: a handle over one .zip file that hands out
// its entries by index (cleaned name, compressed and uncompressed size) over
// minizip. Nothing is ever decompressed.
#include <cstdint>
#include <memory>

#include "platform/LinkName.h"
#include "platform/UniqueHandle.h"

// 0 is success; callers test only zero against nonzero.
using ZipResult = std::int32_t;

constexpr ZipResult ZRES_OK = 0;
// The cursor could not reach the entry, or its central record could not be read again.
constexpr ZipResult ZRES_BAD_CENTRAL_RECORD = 0x600;
// The entry's local header does not match its central record, or its method is neither stored nor deflated.
constexpr ZipResult ZRES_BAD_LOCAL_HEADER = 0x700;
// The entry's local extra field cannot be read in full.
constexpr ZipResult ZRES_READ_FAILED = 0x800;
// Memory ran out while the archive was read: neither damage nor the archive's fault.
constexpr ZipResult ZRES_OUT_OF_MEMORY = 0x900;
// The file itself could not be opened or read (the system's error tells
// why): a file or a drive that fails, not damage of its content.
constexpr ZipResult ZRES_FILE_FAILED = 0xA00;
// The entry's bytes are still being read after the wait the request allowed:
// ask again (nothing was lost; the cursor and the reads stand).
constexpr ZipResult ZRES_STILL_READING = 0xB00;
// No handle or no record, or an index below -1 or not below the entry count.
constexpr ZipResult ZRES_BAD_ARGUMENT = 0x10000;
// The handle's kind tag is not kZipHandleArchive.
constexpr ZipResult ZRES_WRONG_HANDLE = 0x80000;

// The only kind of handle: an archive opened for reading.
constexpr std::int32_t kZipHandleArchive = 1;

// The caller's record of one entry.
struct ZipEntry {
  // The entry's 0-based index, or the number of entries in the answer to the count query.
  std::int64_t index;
  // Decoded and cleaned; always terminated.
  char16_t name[260];
  // Both from the entry's central record (its zip64 field where it has one).
  std::uint64_t compressedSize;
  std::uint64_t uncompressedSize;
};

struct ZipArchiveState;
struct ZipArchiveStateDeleter {
  void operator()(ZipArchiveState* state) const noexcept;
};

struct ZipHandle {
  std::int32_t kind;
  std::unique_ptr<ZipArchiveState, ZipArchiveStateDeleter> state;
};

// A new handle, or none when the file cannot be opened as an archive.
ZipHandle* OpenArchive(const char16_t* path) QUORBEL_LINK_NAME(OpenArchive);
// The same, and why there is none: ZRES_OUT_OF_MEMORY when memory ran out,
// ZRES_FILE_FAILED when the file could not be opened or read (fileError, if
// given, then holds the system's error; else ERROR_SUCCESS), else
// ZRES_BAD_ARGUMENT for every file that is not an archive (or no path).
ZipHandle* OpenArchive(const char16_t* path, ZipResult* why, std::uint32_t* fileError = nullptr)
    QUORBEL_LINK_NAME(OpenArchiveWithReason);
// index -1 is the count query; 0 and up ask for that entry. entry's index,
// name and uncompressedSize are cleared first, whatever happens next.
// ZRES_FILE_FAILED when a read of the file failed during the request.
ZipResult GetArchiveEntry(ZipHandle* handle, std::int64_t index, ZipEntry* entry);
// The same, waiting at most `waitMilliseconds` for reads already in flight
// (kWaitWithoutEnd: as long as they take), else ZRES_STILL_READING.
constexpr std::uint32_t kWaitWithoutEnd = 0xFFFFFFFFu;
ZipResult GetArchiveEntry(ZipHandle* handle, std::int64_t index, ZipEntry* entry, std::uint32_t waitMilliseconds);
// The system's error of the read that made the latest entry request fail
// with ZRES_FILE_FAILED; ERROR_SUCCESS when that request read without one.
std::uint32_t GetArchiveFileError(const ZipHandle* handle);
// The end of the whole name of the entry that the latest successful request
// answered, however long its stored name, holding the name's extension: the
// record's name when it holds the whole name (259 stored bytes or fewer; the
// record keeps the cleaned form of those first bytes only), else the name from
// its extension's dot on, or all of it where cleaning decides on that dot.
// Empty before the first entry; valid until the next request on the handle.
const char16_t* GetArchiveEntryNameEnd(const ZipHandle* handle);
// Closes the archive and destroys the handle (unless the result is nonzero).
ZipResult CloseArchive(ZipHandle* handle);

// The owner of one open archive.
struct ZipHandleTraits {
  using pointer = ZipHandle*;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer handle) noexcept { CloseArchive(handle); }
};
using unique_zip = platform::unique_any<ZipHandleTraits>;
