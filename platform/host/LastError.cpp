// The thread's last error, as the Windows services keep it.
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include "platform/File.h"
#include "platform/host/HostErrors.h"

namespace platform {
namespace {
// One value per thread, so a failure on one thread leaves the code another is about to read.
thread_local std::uint32_t lastError = ERROR_SUCCESS;
}  // namespace

std::uint32_t GetLastError() { return lastError; }

void SetLastError(std::uint32_t error) { lastError = error; }

}  // namespace platform

namespace platform::host {

namespace {

// Works on the text before the last slash: "/d/a/b.txt" asks about "/d/a". stat follows links, so
// a link to a folder counts as one. A path without a slash gives false.
bool ParentIsFolder(const char* nativePath) {
  const char* slash = std::strrchr(nativePath, '/');
  if (!slash) return false;
  char parent[4096];
  std::size_t length = static_cast<std::size_t>(slash - nativePath);
  // The only slash is the leading one, so the parent is the root.
  if (length == 0) return true;
  // Leaves a byte for the terminator: a parent of 4095 characters still fits.
  if (length >= sizeof parent) return false;
  std::memcpy(parent, nativePath, length);
  parent[length] = '\0';
  struct stat info;
  return stat(parent, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::uint32_t ErrorFromErrno(int error, const char* nativePath) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      // For "/d/a/b.txt" this gives 2 when "/d/a" is a folder and 3 when it is not. Without a path
      // the parent can't be looked at, and the answer is 3.
      return nativePath && ParentIsFolder(nativePath) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      // kErrorFileExists is a separate code that this mapping never gives.
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return kErrorDirNotEmpty;
    case ENAMETOOLONG:
      return kErrorFilenameTooLong;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case EBUSY:
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    case EBADF:
      return kErrorInvalidHandle;
    case EINVAL:
      return kErrorInvalidParameter;
    case ENOMEM:
      return kErrorNotEnoughMemory;
    case ELOOP:
      return kErrorInvalidName;
    case EIO:
      // As Wine answers a read that fails so.
      return ERROR_NOT_READY;
    default:
      return kErrorGenFailure;
  }
}

// Lists only the codes that differ for an open and leaves the others to ErrorFromErrno, which
// still needs the path to tell the two ENOENT cases apart. EBUSY, for example, is a lock violation
// here and a sharing violation there.
std::uint32_t OpenErrorFromErrno(int error, const char* nativePath) {
  switch (error) {
    case EIO:
      return kErrorNoAccess;
    case EBUSY:
      return kErrorLockViolation;
    case ENXIO:
    case ENODEV:
      return kErrorNoSuchDevice;
    case EMFILE:
    case ENFILE:
      return kErrorTooManyOpenFiles;
    case EFBIG:
      return kErrorNotEnoughMemory;
    case EOVERFLOW:
      return kErrorInvalidParameter;
    case EXDEV:
      return kErrorNotSameDevice;
    case ENOMEM:
    case EDQUOT:
      return kErrorGenFailure;
    default:
      return ErrorFromErrno(error, nativePath);
  }
}

// Complete in itself, with no fallback to ErrorFromErrno: a read has no path to examine, so ENOENT
// is simply file not found. EISDIR gives invalid function here, not access denied.
std::uint32_t ReadErrorFromErrno(int error) {
  switch (error) {
    case EIO:
    case ENOMEDIUM:
      return ERROR_NOT_READY;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case EISDIR:
      return kErrorInvalidFunction;
    case EBUSY:
      return kErrorBusy;
    case ECONNRESET:
    case EPIPE:
      return kErrorPipeNotConnected;
    case ENOTSUP:
      return kErrorNotSupported;
    case EINVAL:
      return kErrorInvalidParameter;
    case ENXIO:
      return kErrorNoSuchDevice;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case ELOOP:
      return kErrorCantResolveFilename;
    case EMFILE:
    case ENFILE:
      return kErrorTooManyOpenFiles;
    case ENOTEMPTY:
      return kErrorDirNotEmpty;
    case EBADF:
      return kErrorInvalidHandle;
    case EFAULT:
      return kErrorNoAccess;
    case ETIME:
      return kErrorSemTimeout;
    default:
      return kErrorGenFailure;
  }
}

}  // namespace platform::host
