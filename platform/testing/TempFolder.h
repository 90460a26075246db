#pragma once
// Takes the system's temporary folder away for as long as it lives (host:
// drive C: is not there, so none can be had; under Wine: the TMP variable
// names a folder that does not exist).
#include <string>

namespace platform::testing {

class MissingTempFolder {
 public:
  MissingTempFolder();
  ~MissingTempFolder();
  MissingTempFolder(const MissingTempFolder&) = delete;
  MissingTempFolder& operator=(const MissingTempFolder&) = delete;
  // false when the target could not do it (the test then skips).
  bool active() const { return active_; }

 private:
  bool active_ = false;
};

// Has the system name its temporary folder with this text for as long as it
// lives. Host only: Windows makes the text it reads from TMP a full path, with
// a single backslash at its end.
class TempFolderNamed {
 public:
  explicit TempFolderNamed(const std::u16string& text);
  ~TempFolderNamed();
  TempFolderNamed(const TempFolderNamed&) = delete;
  TempFolderNamed& operator=(const TempFolderNamed&) = delete;
  bool active() const { return active_; }

 private:
  bool active_ = false;
};

}  // namespace platform::testing
