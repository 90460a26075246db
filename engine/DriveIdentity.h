#pragma once
// Which drive a scan reads: its root folder's volume serial number and file
// index, noted when the walk starts. "Still there" means that same root at
// that path, not merely a folder: an unmounted drive leaves the empty folder
// it was mounted on, and another stick may take the same letter.
#include <cstdint>
#include <string>

#include "engine/ScanEnd.h"
#include "platform/File.h"

class DriveIdentity {
 public:
  // root is the drive's root as the file functions take it ("D:\"). False,
  // with nothing noted, when no folder can be opened there.
  bool Note(const char16_t* root);
  // Whether the noted root is still the folder at its path: one open and one
  // query. False when nothing was noted. A volume serial number of 0, on
  // either side, is not compared.
  bool StillThere() const;
  // Whether a drive was noted and is no longer there: asked when nothing
  // failed, for another drive put at the letter with the same folders.
  bool Lost() const { return isNoted_ && !StillThere(); }
  // What a listing, an open or a read of the drive that failed with `error`
  // means for the scan: an error of the drive's reading ends it as the drive
  // lost, and so does any other failure once the drive is not the one noted.
  // While it is, the failure is the folder's or the file's own (kFinished):
  // passed over silently when the user may not have it or it went away, else
  // counted in `notRead`, to be told.
  ScanEnd AfterFailure(std::uint32_t error, std::int32_t& notRead) const;

 private:
  std::u16string root_;
  platform::FileInformation noted_{};
  bool isNoted_ = false;
};

// Whether a listing or a read failed because the drive, or the connection
// to it, failed to read: not damage, and not a folder or a file refused.
bool IsDriveReadError(std::uint32_t error);
// Whether a folder or a file failed only because the user may not have it or
// it is no longer there: nothing to tell. Every other failure of an item
// while its drive stays is told.
bool IsPassedOverError(std::uint32_t error);
