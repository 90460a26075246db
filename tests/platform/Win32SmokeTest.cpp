// Proves the win32 wiring end to end until the shared platform tests arrive.
#include <gtest/gtest.h>

#include "platform/FolderListing.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "platform/testing/FixtureDrive.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

// The drive holds one file and a folder with another inside it. A listing covers a single level,
// so the expected two entries are a.txt and sub; deeper isn't counted, and neither a "." nor a
// ".." entry may appear.
TEST(Win32Smoke, FixtureDriveListsWhatWasMade) {
  platform::testing::FixtureDrive drive;
  drive.MakeFile(u"a.txt", "x");
  drive.MakeFolder(u"sub\\deeper");
  platform::FindData entry;
  platform::Handle find = platform::FindFirstFileW((drive.root() + u"\\*").c_str(), &entry);
  ASSERT_NE(find, platform::INVALID_HANDLE_VALUE);
  int entries = 0;
  // FindFirstFileW has already delivered an entry, so counting comes before asking for the next
  // one.
  do ++entries;
  while (platform::FindNextFileW(find, &entry));
  platform::FindClose(find);
  EXPECT_EQ(entries, 2);
}

// The recorder has to exist before the call, which it answers with IDOK.
TEST(Win32Smoke, MessageBoxIsRecordedAndAnswered) {
  platform::testing::MessageBoxRecorder boxes;
  EXPECT_EQ(platform::MessageBoxW(nullptr, u"Finished", u"Quorbel", platform::MB_OK), platform::IDOK);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{u"Finished"});
}

TEST(Win32Smoke, MainDialogTemplateIsFound) {
  platform::ResourceBytes bytes = platform::FindResourceBytes(platform::RT_DIALOG, 102);
  EXPECT_NE(bytes.data, nullptr);
  EXPECT_FALSE(platform::LoadStringResource(101).empty());
}

}  // namespace
