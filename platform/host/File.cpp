// Files over POSIX descriptors. Share modes are kept among the process's own
// handles, which is where the program's readers and writers meet.
#include "platform/File.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/HostCounters.h"
#include "platform/host/HostDrives.h"
#include "platform/host/HostErrors.h"
#include "platform/host/HostHandles.h"

namespace platform {
namespace {

using host::NativePath;

constexpr std::uint32_t kTruncateExisting = 5;

struct FileObject : host::HandleObject {
  static constexpr host::HandleKind kKind = host::HandleKind::kFile;
  FileObject() : HandleObject(kKind) {}
  ~FileObject() override {
    if (fd >= 0) ::close(fd);
  }
  int fd = -1;
  dev_t device = 0;
  ino_t inode = 0;
  std::uint32_t access = 0;
  std::uint32_t share = 0;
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

bool Fail(int error, const char* nativePath = nullptr) {
  SetLastError(host::ErrorFromErrno(error, nativePath));
  return false;
}

}  // namespace

Handle CreateFileW(const char16_t* path, std::uint32_t access, std::uint32_t share, std::uint32_t disposition,
                   std::uint32_t attributes) {
  ++host::Counters().fileOpens;
  NativePath native;
  if (!host::ResolvePath(path, &native)) return INVALID_HANDLE_VALUE;
  if (disposition < CREATE_NEW || disposition > kTruncateExisting) {
    SetLastError(host::kErrorInvalidParameter);
    return INVALID_HANDLE_VALUE;
  }

  struct stat info;
  const bool existed = ::stat(native.text, &info) == 0;
  if (!existed && errno != ENOENT) {
    Fail(errno, native.text);
    return INVALID_HANDLE_VALUE;
  }
  if (existed) {
    if (S_ISDIR(info.st_mode)) {
      SetLastError(disposition == CREATE_NEW ? host::kErrorFileExists : ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    if (disposition == CREATE_NEW) {
      SetLastError(host::kErrorFileExists);
      return INVALID_HANDLE_VALUE;
    }
    // Checked before anything is truncated, as Windows does.
    for (const FileObject* open : OpenFiles()) {
      if (SameFile(*open, info) && Conflicts(access, share, *open)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
      }
    }
  } else if (disposition == OPEN_EXISTING || disposition == kTruncateExisting) {
    Fail(ENOENT, native.text);
    return INVALID_HANDLE_VALUE;
  }

  const bool read = access & GENERIC_READ, write = access & GENERIC_WRITE;
  int flags = O_CLOEXEC | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
  if (!existed) flags |= O_CREAT | O_EXCL;
  if (existed && (disposition == CREATE_ALWAYS || disposition == kTruncateExisting)) flags |= O_TRUNC;
  const mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  const int fd = ::open(native.text, flags, mode);
  if (fd < 0) {
    if (errno == EEXIST) SetLastError(host::kErrorFileExists);
    else Fail(errno, native.text);
    return INVALID_HANDLE_VALUE;
  }
  if (::fstat(fd, &info) != 0) {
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
  OpenFiles().push_back(file);
  SetLastError(existed && (disposition == OPEN_ALWAYS || disposition == CREATE_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                       : ERROR_SUCCESS);
  return host::RegisterHandle(file);
}

bool ReadFile(Handle handle, void* buffer, std::uint32_t size, std::uint32_t* read) {
  ++host::Counters().fileReads;
  if (read) *read = 0;
  FileObject* file = host::Lookup<FileObject>(handle);
  if (!file) return false;
  if (!(file->access & GENERIC_READ)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  std::uint32_t total = 0;
  while (total < size) {
    const ssize_t n = ::read(file->fd, static_cast<char*>(buffer) + total, size - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (read) *read = total;
      return Fail(errno);
    }
    if (n == 0) break;
    total += static_cast<std::uint32_t>(n);
  }
  if (read) *read = total;
  return true;
}

bool WriteFile(Handle handle, const void* data, std::uint32_t size, std::uint32_t* written) {
  if (written) *written = 0;
  FileObject* file = host::Lookup<FileObject>(handle);
  if (!file) return false;
  if (!(file->access & GENERIC_WRITE)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  std::uint32_t total = 0;
  while (total < size) {
    const ssize_t n = ::write(file->fd, static_cast<const char*>(data) + total, size - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (written) *written = total;
      return Fail(errno);
    }
    total += static_cast<std::uint32_t>(n);
  }
  if (written) *written = total;
  return true;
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
  struct stat info;
  if (::fstat(file->fd, &info) != 0) return Fail(errno);
  *size = info.st_size;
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
  if (S_ISDIR(info.st_mode)) {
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
    attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    struct stat target;
    if (::stat(native.text, &target) == 0) info = target;
  }
  attributes |= S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  return attributes;
}

}  // namespace platform
