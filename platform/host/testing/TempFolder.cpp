// On host the temporary folder is C:\Temp: with drive C: unmapped for a
// while, there is no temporary folder at all.
#include "platform/testing/TempFolder.h"

#include <string>

#include "platform/File.h"
#include "platform/host/HostDrives.h"
#include "platform/host/HostTempPath.h"

namespace platform::testing {
namespace {
std::string savedDrive;
}  // namespace

MissingTempFolder::MissingTempFolder() {
  char16_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);  // C: is mapped at its first use
  savedDrive = host::DriveFolder(u'C');
  if (savedDrive.empty()) return;
  host::UnmapDrive(u'C');
  active_ = true;
}

MissingTempFolder::~MissingTempFolder() {
  if (!savedDrive.empty()) host::MapDrive(u'C', savedDrive);
}

TempFolderNamed::TempFolderNamed(const std::u16string& text) {
  host::SetTempPathText(text);
  active_ = true;
}

TempFolderNamed::~TempFolderNamed() { host::SetTempPathText(std::u16string()); }

}  // namespace platform::testing
