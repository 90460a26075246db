#include "engine/DriveIdentity.h"

#include "platform/FileSystemRedirection.h"
#include "platform/UniqueHandle.h"

using namespace platform;

namespace {

// The root's folder, opened for its identity only: no access asked, every
// sharing allowed, so that nothing any other program does is in the way.
bool Identify(const char16_t* root, FileInformation* information) {
  // The root by its path on the drive, as the walk lists it.
  const unique_redirection_off unredirected;
  unique_hfile folder(CreateFileW(root, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS));
  return folder && GetFileInformationByHandle(folder.get(), information) &&
         (information->fileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool DriveIdentity::Note(const char16_t* root) {
  isNoted_ = false;
  root_ = root;
  isNoted_ = Identify(root_.c_str(), &noted_);
  return isNoted_;
}

// A serial number of 0 is the system not knowing it: Wine answers 0 at
// times, and a number at others, for the same folder of the same drive.
// Then the file index alone tells.
bool DriveIdentity::StillThere() const {
  FileInformation now{};
  if (!isNoted_ || !Identify(root_.c_str(), &now)) return false;
  const bool serialsKnown = now.volumeSerialNumber != 0 && noted_.volumeSerialNumber != 0;
  return (!serialsKnown || now.volumeSerialNumber == noted_.volumeSerialNumber) &&
         now.fileIndexHigh == noted_.fileIndexHigh && now.fileIndexLow == noted_.fileIndexLow;
}

ScanEnd DriveIdentity::AfterFailure(std::uint32_t error, std::int32_t& notRead) const {
  if (error == ERROR_SUCCESS) return ScanEnd::kFinished;
  if (IsDriveReadError(error) || !StillThere()) return ScanEnd::kDriveLost;
  if (!IsPassedOverError(error)) ++notRead;
  return ScanEnd::kFinished;
}

bool IsPassedOverError(std::uint32_t error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool IsDriveReadError(std::uint32_t error) {
  switch (error) {
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_NET_RESP:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETNAME_DELETED:
    case ERROR_SEM_TIMEOUT:
    case ERROR_MEDIA_CHANGED:
    case ERROR_NO_MEDIA_IN_DRIVE:
    case ERROR_IO_DEVICE:
    case ERROR_DISK_OPERATION_FAILED:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEVICE_REMOVED:
      return true;
    default:
      return false;
  }
}
