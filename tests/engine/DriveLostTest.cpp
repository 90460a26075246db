// A drive that goes away during a walk ends the scan with a box of its own;
// folders that cannot be listed, or go away, while the drive stays are
// passed over as ever.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "WalkStep.h"
#include "platform/FolderListing.h"
#include "platform/UniqueHandle.h"
#include "platform/testing/FixtureDrive.h"
#include "support/AllocationFault.h"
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

  std::u16string ShortageText() const {
    CString text;
    text.LoadString(IDS_REPORT_NO_MEMORY);
    return text.str() + u"\r\n" + dialog.m_reportPath.str();
  }

  // How many files the root lists before its first folder: the listing's
  // order is the file system's.
  int FilesBeforeFirstFolder() const {
    platform::FindData found;
    platform::unique_hfind find(platform::FindFirstFileW((drive.root() + u"\\*").c_str(), &found));
    int files = 0;
    if (!find) return files;
    do {
      if (found.attributes & platform::FILE_ATTRIBUTE_DIRECTORY) break;
      ++files;
    } while (platform::FindNextFileW(find.get(), &found));
    return files;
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
  EXPECT_EQ(dialog.m_fileCount, 30);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{LostText(drive.root())});
  // Written from what was gathered: the archives of two folders, or three
  // where the third one's came before the drive went.
  std::string report;
  ASSERT_TRUE(ReadWholeFile(dialog.m_reportPath.str(), &report));
  EXPECT_EQ(Rows(report), static_cast<std::size_t>(dialog.m_stats.GetCount()));
  EXPECT_GE(dialog.m_stats.GetCount(), 2);
  EXPECT_LE(dialog.m_stats.GetCount(), 3);
}

// Once a folder fails to list because the drive is gone, the walk takes no
// more entries, not even the files of listings it read before.
TEST_F(DriveLostTest, NothingIsCountedOnceTheWalkHasFoundTheDriveGone) {
  // Ten folders of one file each and ten files beside them, made in turn so
  // that a folder comes early in any order of making.
  for (int i = 0; i < 10; ++i) {
    drive.MakeFile(Utf16("d" + std::to_string(i) + "\\f.txt"));
    drive.MakeFile(Utf16("f" + std::to_string(i) + ".txt"));
  }
  const int counted = FilesBeforeFirstFolder();
  ASSERT_LT(counted, 10) << "the root lists its files before its folders";
  SelectDrive(drive.letter());
  const std::filesystem::path native = Native(drive);
  std::filesystem::path away = native;
  away += "-away";
  bool moved = false;
  dialog.step = [&] {
    // At the first entry: the root's listing is read, nothing else.
    if (moved) return;
    std::filesystem::rename(native, away);
    moved = true;
  };
  dialog.StartStepping();

  dialog.OnStart();
  dialog.step = nullptr;
  if (moved) std::filesystem::rename(away, native);

  ASSERT_TRUE(moved);
  EXPECT_EQ(dialog.m_fileCount, counted);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{LostText(drive.root())});
}

// Memory that ran out in a walk whose drive then went: the report is
// incomplete for want of memory whatever else befell it, and the box says so.
TEST_F(DriveLostTest, AShortageInAWalkWhoseDriveWentIsSaidAsTheShortage) {
  MakeTenFolders(false);
  SelectDrive(drive.letter());
  const std::filesystem::path native = Native(drive);
  std::filesystem::path away = native;
  away += "-away";
  constexpr std::size_t kHungryBytes = 16 * 1024 * 1024;
  bool moved = false;
  dialog.step = [&] {
    if (moved || dialog.m_fileCount < 25) return;
    std::filesystem::rename(native, away);
    moved = true;
    // A handler that finds no memory: the walk goes on, the scan is told.
    std::vector<char> block(kHungryBytes);
    block[0] = 1;
  };
  dialog.StartStepping();

  testing_memory::FailAllocationsFrom(kHungryBytes);
  dialog.OnStart();
  testing_memory::StopFailingAllocations();
  dialog.step = nullptr;
  if (moved) std::filesystem::rename(away, native);

  ASSERT_TRUE(moved);
  ASSERT_TRUE(testing_memory::AnAllocationFailed());
  EXPECT_EQ(dialog.m_fileCount, 30);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{ShortageText()});
  std::string report;
  ASSERT_TRUE(ReadWholeFile(dialog.m_reportPath.str(), &report));
  EXPECT_EQ(report.size(), 0u);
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
