// minizip's file functions over two in-memory windows of the archive file.
#include "archive/ZipFileWindow.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "archive/ReaderShortage.h"
#include "platform/Clock.h"
#include "platform/File.h"

using namespace platform;

namespace {

constexpr std::uint64_t kLargestPosition = static_cast<std::uint64_t>(INT64_MAX);
// How far back from a fill's position a record may have begun and still be
// brought in whole.
constexpr std::uint64_t kRecordReach = 4096;

ZipFileWindow* AsWindow(voidpf stream) { return static_cast<ZipFileWindow*>(stream); }

// The "path" is the window itself, opened by the caller before minizip runs.
voidpf ZCALLBACK OpenFunction(voidpf, const void* path, int mode) {
  auto* window = const_cast<ZipFileWindow*>(static_cast<const ZipFileWindow*>(path));
  if (!window || !window->IsOpen() || (mode & ZLIB_FILEFUNC_MODE_WRITE)) return nullptr;
  return window;
}

// Out of line, so that the byte case below needs no stack frame.
uLong ReadAny(ZipFileWindow* window, void* buffer, uLong size) {
  // minizip never asks more than 64 KiB at once; a larger request is cut,
  // which it sees as a short read.
  const std::uint32_t bytes = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(size);
  return window->Read(buffer, bytes);
}

uLong ZCALLBACK ReadFunction(voidpf, voidpf stream, void* buffer, uLong size) {
  ZipFileWindow* window = AsWindow(stream);
  if (size == 1 && window->ReadByte(buffer)) return 1;
  return ReadAny(window, buffer, size);
}

uLong ZCALLBACK WriteFunction(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellFunction(voidpf, voidpf stream) { return AsWindow(stream)->position(); }

long ZCALLBACK SeekFunction(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  return AsWindow(stream)->Seek(offset, origin) ? 0 : -1;
}

int ZCALLBACK CloseFunction(voidpf, voidpf stream) {
  AsWindow(stream)->Close();
  return 0;
}

int ZCALLBACK ErrorFunction(voidpf, voidpf stream) { return AsWindow(stream)->failed() ? 1 : 0; }

}  // namespace

bool ZipFileWindow::Open(const char16_t* path) {
  Close();
  ForgetFileFailure();
  if (!path) return false;
  unique_hfile file;
  // The platform's open may need memory for the path; the reader's callers
  // are told by a result, not by a throw.
  try {
    file.reset(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  } catch (const std::bad_alloc&) {
    NoteReaderShortage();
    return false;
  }
  if (!file) {
    NoteFileFailure();
    return false;
  }
  std::int64_t size = 0;
  if (!GetFileSizeEx(file.get(), &size)) {
    NoteFileFailure();
    return false;
  }
  if (size < 0) return false;
  file_ = std::move(file);
  size_ = static_cast<std::uint64_t>(size);
  position_ = 0;
  lastAbsoluteSeek_ = 0;
  filePointer_ = 0;
  failed_ = false;
  return true;
}

void ZipFileWindow::Close() {
  file_.reset();
  MakeCurrent(nullptr);
  for (Window& window : windows_) window = Window();
  size_ = position_ = lastAbsoluteSeek_ = filePointer_ = 0;
  slow_ = false;
  shared_ = false;
}

bool ZipFileWindow::Seek(std::uint64_t offset, int origin) {
  std::uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      base = 0;
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      base = position_;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      base = size_;
      break;
    default:
      return false;
  }
  const std::uint64_t target = base + offset;
  if (!IsOpen() || target > kLargestPosition) return false;
  position_ = target;
  if (origin == ZLIB_FILEFUNC_SEEK_SET) lastAbsoluteSeek_ = target;
  return true;
}

std::uint32_t ZipFileWindow::Read(void* out, std::uint32_t bytes) {
  failed_ = false;
  auto* to = static_cast<unsigned char*>(out);
  const std::uint64_t offset = position_ - currentStart_;
  if (offset < currentLength_ && bytes <= currentLength_ - offset) {
    std::memcpy(to, currentBytes_ + offset, bytes);
    position_ += bytes;
    return bytes;
  }
  std::uint32_t copied = 0;
  while (copied < bytes && position_ < size_) {
    Window* window = Find(position_);
    if (!window) window = Fill(position_);
    if (!window) break;
    MakeCurrent(window);
    const std::uint64_t offset = position_ - window->start;
    const std::uint32_t take =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(window->length - offset, bytes - copied));
    std::memcpy(to + copied, window->bytes.get() + offset, take);
    copied += take;
    position_ += take;
  }
  // minizip's UNZ_EOF is UNZ_OK: a record cut by the end of the file would
  // read as if its missing bytes were there unless a short read is an error.
  failed_ = copied < bytes;
  return copied;
}

ZipFileWindow::Window* ZipFileWindow::Find(std::uint64_t position) {
  for (Window& window : windows_) {
    if (window.length != 0 && position >= window.start && position - window.start < window.length) {
      window.lastUse = ++useClock_;
      return &window;
    }
  }
  return nullptr;
}

ZipFileWindow::Window* ZipFileWindow::Fill(std::uint64_t position) {
  if (!IsOpen() || position >= size_) return nullptr;
  const std::uint32_t capacity = static_cast<std::uint32_t>(std::min<std::uint64_t>(kWindowBytes, size_));
  // A read that runs past a window began at the latest absolute seek, the
  // start of its record: the fill starts there when that is close, so that
  // the record stands whole in one window for its second reading (minizip
  // reads each central record twice) and the other window stays.
  std::uint64_t from = position;
  if (lastAbsoluteSeek_ < position && position - lastAbsoluteSeek_ < kRecordReach) from = lastAbsoluteSeek_;
  // A window is never shorter than it can be: near the end it ends with the
  // file, which also brings in the whole tail when minizip looks for the end
  // record backwards from there.
  const std::uint64_t start = std::min<std::uint64_t>(from, size_ - capacity);

  // A read running on past the end of the window it was served from refills
  // that window: what lies behind it is done with, while the other window
  // holds the other stream of reads (the directory, or the local headers).
  // Anywhere else the window used least recently is refilled.
  Window* window = windows_[0].lastUse <= windows_[1].lastUse ? &windows_[0] : &windows_[1];
  for (Window& w : windows_) {
    if (w.length != 0 && w.bytes.get() == currentBytes_ && position >= w.start &&
        position - w.start < w.length + kRecordReach) {
      window = &w;
    }
  }
  if (!window->bytes) {
    window->bytes.reset(new (std::nothrow) unsigned char[capacity]);
    if (!window->bytes) {
      NoteReaderShortage();
      return nullptr;
    }
  }
  if (window->bytes.get() == currentBytes_) MakeCurrent(nullptr);
  window->length = 0;
  // Nor is what the other window holds right after the position read again:
  // reads go on into it (the directory often starts a little before the
  // tail that minizip's search brought in).
  std::uint32_t wanted = capacity;
  const Window& other = window == &windows_[0] ? windows_[1] : windows_[0];
  if (other.length != 0 && other.start > position && other.start - start < wanted) {
    wanted = static_cast<std::uint32_t>(other.start - start);
  }

  std::uint32_t got = 0;
  const bool read = ReadDirect(start, window->bytes.get(), wanted, &got);
  if (!read) NoteFileFailure();
  // A file that shrank since it was opened reads short; what it still holds is served.
  if (!read || got == 0 || start + got <= position) return nullptr;
  window->start = start;
  window->length = got;
  window->lastUse = ++useClock_;
  return window;
}

const ZipFileWindow::Window* ZipFileWindow::Holding(std::uint64_t position, std::uint32_t bytes) const {
  for (const Window& window : windows_) {
    if (window.length != 0 && position >= window.start && position - window.start <= window.length &&
        bytes <= window.length - (position - window.start)) {
      return &window;
    }
  }
  return nullptr;
}

bool ZipFileWindow::Holds(std::uint64_t position, std::uint32_t bytes) const {
  return Holding(position, bytes) != nullptr;
}

bool ZipFileWindow::Peek(std::uint64_t position, void* out, std::uint32_t bytes) const {
  // A record may run from the end of one window into the other.
  auto* to = static_cast<unsigned char*>(out);
  while (bytes > 0) {
    const Window* window = Holding(position, 1);
    if (!window) return false;
    const std::uint64_t offset = position - window->start;
    const auto take = static_cast<std::uint32_t>(std::min<std::uint64_t>(window->length - offset, bytes));
    std::memcpy(to, window->bytes.get() + offset, take);
    to += take;
    position += take;
    bytes -= take;
  }
  return true;
}

bool ZipFileWindow::ReadDirect(std::uint64_t position, void* out, std::uint32_t bytes, std::uint32_t* got) {
  const std::uint64_t began = GetMicroseconds();
  bool read = false;
  if (shared_) {
    read = ReadFileAt(file_.get(), position, out, bytes, got);
  } else {
    // A read right after the previous one needs no positioning.
    read = filePointer_ == position ? ReadFile(file_.get(), out, bytes, got)
                                    : ReadFileFrom(file_.get(), position, out, bytes, got);
    filePointer_ = read ? position + *got : kLargestPosition + 1;
  }
  const std::uint32_t error = GetLastError();
  NoteReadTime(GetMicroseconds() - began);
  SetLastError(error);
  return read;
}

std::uint32_t ZipFileWindow::ReadAt(std::uint64_t position, void* out, std::uint32_t bytes) {
  if (!IsOpen() || position >= size_) return 0;
  std::uint32_t got = 0;
  const bool read = ReadDirect(position, out, bytes, &got);
  if (!read) {
    NoteFileFailure();
    return 0;
  }
  return got;
}

void ZipFileWindow::NoteFileFailure() {
  fileFailed_ = true;
  fileError_ = GetLastError();
}

void ZipFileWindow::MakeCurrent(const Window* window) {
  currentBytes_ = window ? window->bytes.get() : nullptr;
  currentStart_ = window ? window->start : 0;
  currentLength_ = window ? window->length : 0;
}

zlib_filefunc64_def ZipFileWindow::FileFunctions() {
  zlib_filefunc64_def functions;
  functions.zopen64_file = OpenFunction;
  functions.zread_file = ReadFunction;
  functions.zwrite_file = WriteFunction;
  functions.ztell64_file = TellFunction;
  functions.zseek64_file = SeekFunction;
  functions.zclose_file = CloseFunction;
  functions.zerror_file = ErrorFunction;
  functions.opaque = nullptr;
  return functions;
}
