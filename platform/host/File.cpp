// Files over POSIX descriptors. Share modes are kept among the process's own
// handles, which is where the program's readers and writers meet.
#include "platform/File.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/HostDrives.h"
#include "platform/host/HostErrors.h"
#include "platform/host/HostHandles.h"

namespace platform {
namespace {

using host::NativePath;

constexpr std::uint32_t kTruncateExisting = 5;
using host::kErrorNoSuchDevice;

struct FileObject : host::DescriptorObject {
  static constexpr host::HandleKind kKind = host::HandleKind::kFile;
  FileObject() : DescriptorObject(kKind) {}
  dev_t device = 0;
  ino_t inode = 0;
  std::uint32_t access = 0;
  std::uint32_t share = 0;
  bool fixedSize = false;
  off_t size = 0;
};

std::vector<FileObject*>& OpenFiles() {
  static std::vector<FileObject*> files;
  return files;
}

bool SameFile(const FileObject& file, const struct stat& info) {
  return file.device == info.st_dev && file.inode == info.st_ino;
}

// Windows' rule: each side's access must be allowed by the other side's share.
bool Conflicts(std::uint32_t access, std::uint32_t share, const FileObject& other) {
  const bool wantRead = access & GENERIC_READ, wantWrite = access & GENERIC_WRITE;
  const bool hasRead = other.access & GENERIC_READ, hasWrite = other.access & GENERIC_WRITE;
  return (wantRead && !(other.share & FILE_SHARE_READ)) || (wantWrite && !(other.share & FILE_SHARE_WRITE)) ||
         (hasRead && !(share & FILE_SHARE_READ)) || (hasWrite && !(share & FILE_SHARE_WRITE));
}

// Wine's read-only attribute: no write permission for anybody. Decided from
// the mode, not by asking the system, which lets root write anything.
bool IsReadOnly(const struct stat& info) { return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// The attributes that a folder's or a file's own mode gives.
std::uint32_t AttributesOf(const struct stat& info) {
  return (S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE) |
         (IsReadOnly(info) ? FILE_ATTRIBUTE_READONLY : 0);
}

bool Fail(int error, const char* nativePath = nullptr) {
  SetLastError(host::ErrorFromErrno(error, nativePath));
  return false;
}

// An open that the file system fails, told as Wine tells it.
Handle OpenFailed(int error, const char* nativePath) {
  SetLastError(host::OpenErrorFromErrno(error, nativePath));
  return INVALID_HANDLE_VALUE;
}

enum class DosDevice { kNone, kNull, kConsole, kPrinter };

char16_t Lower(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit; }

// A file name that Windows takes for a device, whatever its folder and its
// extension ("nul.zip", "AUX .txt"), and what Wine opens for it.
DosDevice DeviceNamed(const char16_t* path) {
  const char16_t* name = path;
  for (const char16_t* p = path; *p; ++p)
    if (*p == u'\\' || *p == u'/' || (*p == u':' && p == path + 1)) name = p + 1;
  std::size_t length = 0;
  while (name[length] && name[length] != u'.' && name[length] != u':') ++length;
  while (length > 0 && name[length - 1] == u' ') --length;
  if (length < 3 || length > 7) return DosDevice::kNone;
  char16_t base[8] = {};
  for (std::size_t i = 0; i < length; ++i) base[i] = Lower(name[i]);
  const auto is = [&](const char16_t* word) {
    return std::char_traits<char16_t>::compare(base, word, length + 1) == 0;
  };
  const bool digit = length == 4 && base[3] >= u'1' && base[3] <= u'9';
  if (is(u"nul") || is(u"aux") || (digit && base[0] == u'c' && base[1] == u'o' && base[2] == u'm'))
    return DosDevice::kNull;
  if (is(u"con") || is(u"conin$") || is(u"conout$")) return DosDevice::kConsole;
  if (is(u"prn") || (digit && base[0] == u'l' && base[1] == u'p' && base[2] == u't')) return DosDevice::kPrinter;
  return DosDevice::kNone;
}

}  // namespace

Handle CreateFileW(const char16_t* path, std::uint32_t access, std::uint32_t share, std::uint32_t disposition,
                   std::uint32_t attributes) {
  NativePath native;
  if (!host::ResolvePath(path, &native)) return INVALID_HANDLE_VALUE;
  if (disposition < CREATE_NEW || disposition > kTruncateExisting) {
    SetLastError(host::kErrorInvalidParameter);
    return INVALID_HANDLE_VALUE;
  }
  // Wine opens the null device for these (a serial port: its device, which
  // reads the same here), has no console for a program without one, and no
  // printer port.
  switch (DeviceNamed(path)) {
    case DosDevice::kNone:
      break;
    case DosDevice::kNull:
      std::strcpy(native.text, "/dev/null");
      break;
    case DosDevice::kConsole:
      SetLastError(host::kErrorInvalidHandle);
      return INVALID_HANDLE_VALUE;
    case DosDevice::kPrinter:
      SetLastError(ERROR_FILE_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
  }

  const bool read = access & GENERIC_READ, write = access & GENERIC_WRITE;
  const bool mayCreate = disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
  const mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  // Never waits: a FIFO opens at once, as Wine opens one, and so does a device.
  const int base = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
  int fd = -1;
  bool existed = false;
  if (disposition != CREATE_NEW) {
    fd = ::open(native.text, base);
    // A FIFO without a reader cannot be opened for writing alone; Wine opens it.
    if (fd < 0 && errno == ENXIO && write && !read) fd = ::open(native.text, (base & ~O_WRONLY) | O_RDWR);
    existed = fd >= 0;
    if (fd < 0) {
      const int error = errno;
      if (error == EISDIR) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
      }
      if (error == ENXIO) {  // a socket
        SetLastError(kErrorNoSuchDevice);
        return INVALID_HANDLE_VALUE;
      }
      if (error != ENOENT || !mayCreate) return OpenFailed(error, native.text);
    }
  }
  if (fd < 0) {
    fd = ::open(native.text, base | O_CREAT | O_EXCL, mode);
    // A link that leads nowhere is not a file, but its name is taken: as
    // Wine does, the file is made where it leads.
    if (fd < 0 && errno == EEXIST && disposition != CREATE_NEW) {
      fd = ::open(native.text, base | O_CREAT, mode);
      existed = fd >= 0;
    }
    if (fd < 0) {
      if (errno != EEXIST) return OpenFailed(errno, native.text);
      SetLastError(host::kErrorFileExists);
      return INVALID_HANDLE_VALUE;
    }
  }
  // The one look at the file: what it is, who else has it open, its size.
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    Fail(error);
    return INVALID_HANDLE_VALUE;
  }
  const auto refuse = [fd](std::uint32_t error) {
    ::close(fd);
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  };
  // A folder opens only for what the handle tells of it, as on Windows.
  if (S_ISDIR(info.st_mode) && !(attributes & FILE_FLAG_BACKUP_SEMANTICS)) return refuse(ERROR_ACCESS_DENIED);
  if (S_ISSOCK(info.st_mode)) return refuse(kErrorNoSuchDevice);
  if (existed) {
    // Checked before anything is truncated, as Windows does.
    for (const FileObject* open : OpenFiles()) {
      if (SameFile(*open, info) && Conflicts(access, share, *open)) return refuse(ERROR_SHARING_VIOLATION);
    }
    const bool truncates = disposition == CREATE_ALWAYS || disposition == kTruncateExisting;
    // Windows neither writes nor replaces a read-only file.
    if ((write || truncates) && S_ISREG(info.st_mode) && IsReadOnly(info)) return refuse(ERROR_ACCESS_DENIED);
    // As O_TRUNC would: FIFOs and devices have nothing to cut.
    if (truncates && S_ISREG(info.st_mode) && info.st_size != 0) {
      bool cut = write && ::ftruncate(fd, 0) == 0;
      if (!write) {
        const int writer = ::open(native.text, O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
        cut = writer >= 0;
        if (cut) ::close(writer);
      }
      if (!cut) {
        const int error = errno;
        ::close(fd);
        Fail(error, native.text);
        return INVALID_HANDLE_VALUE;
      }
      info.st_size = 0;
    }
  }
  // Reads of a regular file never wait anyway; a FIFO's or a device's wait
  // for their data, as they do on Windows.
  if (!S_ISREG(info.st_mode) && ::fcntl(fd, F_SETFL, 0) != 0) {
    const int error = errno;
    ::close(fd);
    Fail(error);
    return INVALID_HANDLE_VALUE;
  }
  auto* file = new FileObject;
  file->fd = fd;
  file->device = info.st_dev;
  file->inode = info.st_ino;
  file->access = access;
  file->share = share;
  // Nobody may write while this handle is open: the size stays as it is now.
  file->fixedSize = !write && !(share & FILE_SHARE_WRITE);
  file->size = info.st_size;
  OpenFiles().push_back(file);
  SetLastError(existed && (disposition == OPEN_ALWAYS || disposition == CREATE_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                       : ERROR_SUCCESS);
  return host::RegisterHandle(file);
}

namespace {

// The file of a handle opened with `access`, or null with the error set.
FileObject* FileWith(Handle handle, std::uint32_t access) {
  FileObject* file = host::Lookup<FileObject>(handle);
  if (file && !(file->access & access)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return file;
}

// Moves `size` bytes by `step`, given the count already moved, and again
// after an interruption, until all are moved, the file ends or a call fails
// (the error then set by `errorOf`); `moved` gets the count either way.
template <typename Step>
bool Transfer(std::uint32_t size, std::uint32_t* moved, std::uint32_t (*errorOf)(int), Step step) {
  std::uint32_t total = 0;
  bool ok = true;
  while (total < size) {
    const ssize_t n = step(total);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetLastError(errorOf(errno));
      ok = false;
      break;
    }
    if (n == 0) break;
    total += static_cast<std::uint32_t>(n);
  }
  if (moved) *moved = total;
  return ok;
}

// Wine's reads map errno otherwise than its opens: EIO and ENOMEDIUM are a
// drive not ready.
std::uint32_t ReadError(int error) { return host::ReadErrorFromErrno(error); }
std::uint32_t WriteError(int error) { return host::ErrorFromErrno(error); }

}  // namespace

bool ReadFile(Handle handle, void* buffer, std::uint32_t size, std::uint32_t* read) {
  if (read) *read = 0;
  FileObject* file = FileWith(handle, GENERIC_READ);
  if (!file) return false;
  return Transfer(size, read, ReadError, [&](std::uint32_t done) {
    return ::read(file->fd, static_cast<char*>(buffer) + done, size - done);
  });
}

bool ReadFileAt(Handle handle, std::uint64_t offset, void* buffer, std::uint32_t size, std::uint32_t* read) {
  if (read) *read = 0;
  FileObject* file = FileWith(handle, GENERIC_READ);
  if (!file) return false;
  if (offset > static_cast<std::uint64_t>(INT64_MAX)) {
    SetLastError(host::kErrorNegativeSeek);
    return false;
  }
  return Transfer(size, read, ReadError, [&](std::uint32_t done) {
    return ::pread(file->fd, static_cast<char*>(buffer) + done, size - done, static_cast<off_t>(offset + done));
  });
}

bool ReadFileFrom(Handle handle, std::uint64_t offset, void* buffer, std::uint32_t size, std::uint32_t* read) {
  if (read) *read = 0;
  // As on Windows: a positioning, then a read from there.
  if (offset > static_cast<std::uint64_t>(INT64_MAX)) {
    SetLastError(host::kErrorNegativeSeek);
    return false;
  }
  if (!SetFilePointerEx(handle, static_cast<std::int64_t>(offset), nullptr, FILE_BEGIN)) return false;
  return ReadFile(handle, buffer, size, read);
}

bool WriteFile(Handle handle, const void* data, std::uint32_t size, std::uint32_t* written) {
  if (written) *written = 0;
  FileObject* file = FileWith(handle, GENERIC_WRITE);
  if (!file) return false;
  return Transfer(size, written, WriteError, [&](std::uint32_t done) {
    return ::write(file->fd, static_cast<const char*>(data) + done, size - done);
  });
}

bool SetFilePointerEx(Handle handle, std::int64_t distance, std::int64_t* newPosition, std::uint32_t origin) {
  FileObject* file = host::Lookup<FileObject>(handle);
  if (!file) return false;
  const int whence = origin == FILE_BEGIN     ? SEEK_SET
                     : origin == FILE_CURRENT ? SEEK_CUR
                     : origin == FILE_END     ? SEEK_END
                                              : -1;
  if (whence < 0) {
    SetLastError(host::kErrorInvalidParameter);
    return false;
  }
  const off_t position = ::lseek(file->fd, static_cast<off_t>(distance), whence);
  if (position < 0) {
    SetLastError(errno == EINVAL ? host::kErrorNegativeSeek : host::ErrorFromErrno(errno));
    return false;
  }
  if (newPosition) *newPosition = position;
  return true;
}

bool GetFileSizeEx(Handle handle, std::int64_t* size) {
  FileObject* file = host::Lookup<FileObject>(handle);
  if (!file) return false;
  if (file->fixedSize) {
    *size = file->size;
    return true;
  }
  struct stat info;
  if (::fstat(file->fd, &info) != 0) return Fail(errno);
  *size = info.st_size;
  return true;
}

// The device and inode numbers stand for the volume's serial number and the
// file's index: together they name one file of the machine.
bool GetFileInformationByHandle(Handle handle, FileInformation* information) {
  FileObject* file = host::Lookup<FileObject>(handle);
  if (!file) return false;
  struct stat info;
  if (::fstat(file->fd, &info) != 0) return Fail(errno);
  const auto index = static_cast<std::uint64_t>(info.st_ino);
  information->fileAttributes = AttributesOf(info);
  information->volumeSerialNumber = static_cast<std::uint32_t>(info.st_dev);
  information->fileIndexHigh = static_cast<std::uint32_t>(index >> 32);
  information->fileIndexLow = static_cast<std::uint32_t>(index);
  return true;
}

bool SetEndOfFile(Handle handle) {
  FileObject* file = host::Lookup<FileObject>(handle);
  if (!file) return false;
  if (!(file->access & GENERIC_WRITE)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  const off_t position = ::lseek(file->fd, 0, SEEK_CUR);
  if (position < 0 || ::ftruncate(file->fd, position) != 0) return Fail(errno);
  return true;
}

bool CloseHandle(Handle handle) {
  FileObject* file = host::Lookup<FileObject>(handle);
  if (!file) return false;
  auto& files = OpenFiles();
  for (auto it = files.begin(); it != files.end(); ++it) {
    if (*it == file) {
      files.erase(it);
      break;
    }
  }
  host::ReleaseHandle(file);
  return true;
}

bool DeleteFileW(const char16_t* path) {
  NativePath native;
  if (!host::ResolvePath(path, &native)) return false;
  struct stat info;
  if (::lstat(native.text, &info) != 0) return Fail(errno, native.text);
  if (S_ISLNK(info.st_mode)) {
    // Wine goes by what the link leads to: nowhere is no file.
    struct stat target;
    if (::stat(native.text, &target) != 0) return Fail(errno, native.text);
    if (S_ISREG(target.st_mode) && IsReadOnly(target)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
  }
  if (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && IsReadOnly(info))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  for (const FileObject* open : OpenFiles()) {
    if (SameFile(*open, info) && !(open->share & FILE_SHARE_DELETE)) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return false;
    }
  }
  if (::unlink(native.text) != 0) return Fail(errno, native.text);
  return true;
}

bool CreateDirectoryW(const char16_t* path) {
  NativePath native;
  if (!host::ResolvePath(path, &native)) return false;
  if (::mkdir(native.text, 0777) != 0) return Fail(errno, native.text);
  return true;
}

bool RemoveDirectoryW(const char16_t* path) {
  NativePath native;
  if (!host::ResolvePath(path, &native)) return false;
  if (native.driveRoot) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  struct stat info;
  if (::lstat(native.text, &info) != 0) return Fail(errno, native.text);
  if (S_ISLNK(info.st_mode)) {
    // A link to a folder goes as Windows removes a folder link: the link only.
    struct stat target;
    if (::stat(native.text, &target) != 0 || !S_ISDIR(target.st_mode)) {
      SetLastError(host::kErrorDirectory);
      return false;
    }
    if (::unlink(native.text) != 0) return Fail(errno, native.text);
    return true;
  }
  if (!S_ISDIR(info.st_mode)) {
    SetLastError(host::kErrorDirectory);
    return false;
  }
  if (::rmdir(native.text) != 0) return Fail(errno, native.text);
  return true;
}

std::uint32_t GetTempPathW(std::uint32_t capacity, char16_t* buffer) {
  static const char16_t kTemp[] = u"C:\\Temp\\";
  constexpr std::uint32_t kLength = sizeof kTemp / sizeof kTemp[0] - 1;
  NativePath native;
  if (!host::ResolvePath(kTemp, &native)) return 0;
  if (::mkdir(native.text, 0777) != 0 && errno != EEXIST) {
    Fail(errno, native.text);
    return 0;
  }
  if (capacity < kLength + 1 || !buffer) return kLength + 1;
  std::memcpy(buffer, kTemp, sizeof kTemp);
  return kLength;
}

std::uint32_t GetFileAttributesW(const char16_t* path) {
  NativePath native;
  if (!host::ResolvePath(path, &native)) return INVALID_FILE_ATTRIBUTES;
  struct stat info;
  if (::lstat(native.text, &info) != 0) {
    Fail(errno, native.text);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::uint32_t attributes = 0;
  if (S_ISLNK(info.st_mode)) {
    // What the link leads to, as Wine answers: a link that leads nowhere is
    // not there, and only a link to a folder is a reparse point.
    if (::stat(native.text, &info) != 0) {
      Fail(errno, native.text);
      return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(info.st_mode)) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  }
  // Wine has no attributes for a FIFO, a socket or a device.
  if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) {
    SetLastError(host::kErrorInvalidParameter);
    return INVALID_FILE_ATTRIBUTES;
  }
  attributes |= AttributesOf(info);
  // As the listing: a name with a leading dot is hidden.
  const char* name = std::strrchr(native.text, '/');
  if (!native.driveRoot && name && name[1] == '.') attributes |= FILE_ATTRIBUTE_HIDDEN;
  return attributes;
}

}  // namespace platform
