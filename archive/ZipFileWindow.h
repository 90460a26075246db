#pragma once
// minizip's file functions over the platform's files. minizip reads its
// records one byte per call, so two windows of the file stay in memory (one
// usually over the central directory, one over the local headers) and every
// read and seek inside them is served without a system call.
#include <minizip/ioapi.h>

#include <cstdint>
#include <memory>

#include "platform/UniqueHandle.h"

class ZipFileWindow {
 public:
  static constexpr std::uint32_t kWindowBytes = 64 * 1024;

  ZipFileWindow() = default;
  ZipFileWindow(const ZipFileWindow&) = delete;
  ZipFileWindow& operator=(const ZipFileWindow&) = delete;

  // Read-only, an existing file, sharing read, write and delete access: no
  // other program is held up, and one that is writing the file does not keep
  // it from being read. What another program changes under the reader comes
  // as torn bytes (damage) or failed reads. A window or an open that finds
  // no memory notes it as the reader's shortage (archive/ReaderShortage.h):
  // reads come up short for that, not for the file.
  bool Open(const char16_t* path);
  void Close();
  bool IsOpen() const { return static_cast<bool>(file_); }

  std::uint64_t size() const { return size_; }
  std::uint64_t position() const { return position_; }
  // The target of the latest successful seek from the start of the file:
  // where minizip's latest record read began.
  std::uint64_t lastAbsoluteSeek() const { return lastAbsoluteSeek_; }
  // origin is one of minizip's ZLIB_FILEFUNC_SEEK_*; the offset adds modulo
  // 2^64, as minizip passes backward steps. Any position up to 2^63 - 1 is
  // allowed, as with the system's files; reads past the end give nothing.
  bool Seek(std::uint64_t offset, int origin);
  // Bytes copied; fewer than asked at the end of the file or on a failure.
  std::uint32_t Read(void* out, std::uint32_t bytes);
  // minizip reads its records one byte per call: a byte inside the window
  // that served the latest read is taken here, without any further call.
  // False, with nothing read, for a byte elsewhere.
  bool ReadByte(void* out) {
    const std::uint64_t offset = position_ - currentStart_;  // wraps when before the window
    if (offset >= currentLength_) return false;
    *static_cast<unsigned char*>(out) = currentBytes_[offset];
    ++position_;
    failed_ = false;
    return true;
  }
  // Whether one window holds all of [position, position + bytes), and a copy
  // of them from the windows (which may hold them between them); neither
  // reads nor changes which window is refilled next.
  bool Holds(std::uint64_t position, std::uint32_t bytes) const;
  bool Peek(std::uint64_t position, void* out, std::uint32_t bytes) const;
  // One read of the file itself at `position`, past the windows: the bytes
  // copied, fewer at the end of the file or on a failure (noted as a fill's).
  std::uint32_t ReadAt(std::uint64_t position, void* out, std::uint32_t bytes);
  // The same, timed, with the system's answer and error as they are.
  bool ReadDirect(std::uint64_t position, void* out, std::uint32_t bytes, std::uint32_t* got);
  platform::Handle handle() const { return file_.get(); }
  // From now on other threads read the handle too: every read names its
  // position, none moves the handle's.
  void Share() { shared_ = true; }
  // Whether a read of this file took a slow drive's time (a network share's
  // round trip, a disk's seek): then its local headers are worth reading
  // ahead on threads; on a fast drive handing them over costs more than the
  // reads. Made from the time of every read of the file, here or elsewhere.
  static constexpr std::uint64_t kSlowReadMicroseconds = 1000;
  bool slow() const { return slow_; }
  void NoteReadTime(std::uint64_t microseconds) {
    if (microseconds >= kSlowReadMicroseconds) slow_ = true;
  }
  // Notes a failure of a read made elsewhere on the file, with its error.
  void NoteFileFailure(std::uint32_t error) {
    fileFailed_ = true;
    fileError_ = error;
  }

  // Whether the latest read came up short, for whatever reason.
  bool failed() const { return failed_; }
  // Whether a call on the file itself failed (its open, its size, a
  // positioning or a read) since the window was opened or this was last
  // forgotten, and the system's error of the latest such call: a file or a
  // drive that fails, not bytes that make no archive. Closing keeps it.
  bool fileFailed() const { return fileFailed_; }
  std::uint32_t fileError() const { return fileError_; }
  void ForgetFileFailure() {
    fileFailed_ = false;
    fileError_ = 0;
  }

  // For unzOpen2_64, with this window (already open) passed as the path.
  static zlib_filefunc64_def FileFunctions();

 private:
  struct Window {
    std::unique_ptr<unsigned char[]> bytes;
    std::uint64_t start = 0;
    std::uint32_t length = 0;
    std::uint64_t lastUse = 0;
  };

  Window* Find(std::uint64_t position);
  const Window* Holding(std::uint64_t position, std::uint32_t bytes) const;
  Window* Fill(std::uint64_t position);
  void MakeCurrent(const Window* window);
  void NoteFileFailure();

  platform::unique_hfile file_;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
  std::uint64_t lastAbsoluteSeek_ = 0;
  // Where the system's file pointer stands while no other thread reads the
  // handle, so that a read next to the previous one needs no positioning.
  std::uint64_t filePointer_ = 0;
  std::uint64_t useClock_ = 0;
  bool failed_ = false;
  bool slow_ = false;
  bool shared_ = false;
  bool fileFailed_ = false;
  std::uint32_t fileError_ = 0;
  Window windows_[2];
  // The window that served the latest read, for Read's own copy; no window
  // while currentLength_ is 0.
  const unsigned char* currentBytes_ = nullptr;
  std::uint64_t currentStart_ = 0;
  std::uint32_t currentLength_ = 0;
};
