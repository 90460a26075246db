// A drive that goes away during a walk ends the scan with a box of its own;
// folders that cannot be listed, or go away, while the drive stays are
// passed over as ever.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "WalkStep.h"
#include "platform/testing/FixtureDrive.h"
#include "support/ZipBuilder.h"

namespace {

using platform::testing::ReadWholeFile;
using platform::testing::Utf16;

class DriveLostTest : public StepScanTest {
 protected:
  // Ten folders of ten files each: nine text files and an archive whose one
  // entry has an extension of the folder's own, or a tenth text file.
  void MakeTenFolders(bool archives) {
    for (int folder = 0; folder < 10; ++folder) {
      const std::string name = "d" + std::to_string(folder);
      for (int file = 0; file < 9; ++file) drive.MakeFile(Utf16(name + "\\f" + std::to_string(file) + ".txt"));
      if (archives) {
        drive.MakeFile(Utf16(name + "\\k.zip"), Archive("k" + std::to_string(folder)));
      } else {
        drive.MakeFile(Utf16(name + "\\f9.txt"));
      }
    }
  }

  static std::string Archive(const std::string& key) {
    ziptest::Archive archive;
    archive.Add("entry." + key, "some data");
    return archive.Build();
  }

  static std::u16string LostText(const std::u16string& root) {
    CString text;
    text.LoadString(IDS_DRIVE_NOT_READ_TO_END);
    return text.str() + u"\r\n" + root;
  }

  static std::size_t Rows(const std::string& report) {
    std::size_t rows = 0;
    for (std::size_t at = report.find("<tr><td>."); at != std::string::npos;
         at = report.find("<tr><td>.", at + 1))
      ++rows;
    return rows;
  }
};

TEST_F(DriveLostTest, TheBoxSaysTheDriveCouldNotBeReadToItsEndInTheUsersLanguage) {
  CString text;
  ASSERT_TRUE(text.LoadString(IDS_DRIVE_NOT_READ_TO_END));
  const std::vector<std::u16string> texts = {u"The drive could not be read to its end:",
                                             Utf16("드라이브를 끝까지 읽을 수 없습니다:")};
  EXPECT_NE(std::find(texts.begin(), texts.end(), text.str()), texts.end())
      << platform::testing::Utf8(text.str());
}

TEST_F(DriveLostTest, ADriveMovedAwayMidWalkEndsWithItsBoxAndAReportOfWhatWasRead) {
  MakeTenFolders(true);
  SelectDrive(drive.letter());
  const std::filesystem::path native = Native(drive);
  std::filesystem::path away = native;
  away += "-away";
  bool moved = false;
  dialog.step = [&] {
    // Five files into the third folder: its listing is read already.
    if (moved || dialog.m_fileCount < 25) return;
    std::filesystem::rename(native, away);
    moved = true;
  };
  dialog.StartStepping();

  dialog.OnStart();
  dialog.step = nullptr;
  if (moved) std::filesystem::rename(away, native);

  ASSERT_TRUE(moved);
  // The rest of the third folder's listing, up to its archive, whose open
  // finds the drive gone; the fourth folder is never reached.
  EXPECT_GE(dialog.m_fileCount, 26);
  EXPECT_LE(dialog.m_fileCount, 30);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{LostText(drive.root())});
  // Written from what was gathered: the archives of two folders, or three
  // where the third one's came before the drive went.
  std::string report;
  ASSERT_TRUE(ReadWholeFile(dialog.m_reportPath.str(), &report));
  EXPECT_EQ(Rows(report), static_cast<std::size_t>(dialog.m_stats.GetCount()));
  EXPECT_GE(dialog.m_stats.GetCount(), 2);
  EXPECT_LE(dialog.m_stats.GetCount(), 3);
}

TEST_F(DriveLostTest, FoldersThatCannotBeListedOrGoAwayWhileTheDriveStaysAreSilent) {
  MakeTenFolders(false);
  drive.MakeFile(u"top.zip", Archive("top"));
  // Listed, but its path names another folder ("dots"), which is not there.
  drive.MakeNativeFolder("dots.");
  SelectDrive(drive.letter());
  bool moved = false;
  dialog.step = [&] {
    // Every ten folders move once the first is being walked: that one's
    // listing is read, the others no longer list.
    if (moved || dialog.m_fileCount < 5 || dialog.m_fileCount > 10) return;
    for (int folder = 0; folder < 10; ++folder) {
      const std::string name = "d" + std::to_string(folder);
      std::filesystem::rename(Native(drive, name), Native(drive, name + "-moved"));
    }
    moved = true;
  };
  dialog.StartStepping();

  dialog.OnStart();
  dialog.step = nullptr;

  ASSERT_TRUE(moved);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{u"Finished"});
  // The root's archive and the first folder's ten files.
  EXPECT_EQ(dialog.m_fileCount, 11);
  EXPECT_EQ(dialog.m_stats.GetCount(), 1);
}

}  // namespace
