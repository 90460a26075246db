#pragma once
// Takes the system's temporary folder away for as long as it lives: the TMP
// variable names a folder that does not exist.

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

}  // namespace platform::testing
