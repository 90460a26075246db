// A drive that goes away, is swapped or fails to read during a walk ends the
// scan with a box of its own; folders that cannot be listed, or go away, and
// archives that are damaged, while the drive stays are passed over as ever.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "NativePath.h"
#include "ScanFixture.h"
#include "platform/File.h"
#include "platform/FolderListing.h"
#include "platform/UniqueHandle.h"
#include "platform/testing/FileFaults.h"
#include "platform/testing/FixtureDrive.h"
#include "platform/testing/ListingFaults.h"
#include "support/AllocationFault.h"
#include "support/ZipBuilder.h"

namespace {

using platform::testing::ListingFails;
using platform::testing::OpensFail;
using platform::testing::ReadsFail;
using platform::testing::ReadWholeFile;
using platform::testing::Utf16;

const std::u16string kFinished = u"Finished";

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
    return text.str() + u"\r\n" + scan.m_reportPath.str();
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

  // "Finished" with the line of what was not read.
  static std::u16string FinishedNotRead(int folders, int archives) {
    CString format;
    format.LoadString(IDS_ITEMS_NOT_READ);
    CString line;
    line.Format(format, folders, archives);
    return kFinished + u"\r\n" + line.str();
  }

  static std::u16string UnreadText(const std::u16string& root) {
    CString text;
    text.LoadString(IDS_DRIVE_UNREAD);
    return text.str() + u"\r\n" + root;
  }

  // Takes the drive's folder away from its path, and puts it back.
  void MoveDriveAway() {
    std::filesystem::rename(Native(drive), Away());
    away_ = true;
  }
  void TearDown() override {
    if (away_) {
      std::filesystem::remove_all(Native(drive));
      std::filesystem::rename(Away(), Native(drive));
    }
    StepScanTest::TearDown();
  }
  std::filesystem::path Away() const {
    std::filesystem::path away = Native(drive);
    away += "-away";
    return away;
  }
  bool away_ = false;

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
  bool moved = false;
  view.atEveryLook = [&] {
    // Five files into the third folder: its listing is read already.
    if (moved || scan.m_fileCount < 25) return;
    MoveDriveAway();
    moved = true;
  };

  Start();
  view.atEveryLook = nullptr;

  ASSERT_TRUE(moved);
  // The look at the window that moved it asks the drive too, and finds it
  // gone: nothing more of the third folder's listing is counted.
  EXPECT_EQ(scan.m_fileCount, 25);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{LostText(drive.root())});
  // Written from what was gathered: the archives of two folders, or three
  // where the third one's came before the drive went.
  std::string report;
  ASSERT_TRUE(ReadWholeFile(scan.m_reportPath.str(), &report));
  EXPECT_EQ(Rows(report), static_cast<std::size_t>(scan.m_stats.GetCount()));
  EXPECT_GE(scan.m_stats.GetCount(), 2);
  EXPECT_LE(scan.m_stats.GetCount(), 3);
}

// Once the walk has found the drive gone, at the look at the window in which
// it went, it takes no more entries, not even the files of listings it read
// before.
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
  view.atEveryLook = [&] {
    // At the first entry: the root's listing is read, nothing else.
    if (moved) return;
    std::filesystem::rename(native, away);
    moved = true;
  };

  Start();
  view.atEveryLook = nullptr;
  if (moved) std::filesystem::rename(away, native);

  ASSERT_TRUE(moved);
  EXPECT_EQ(scan.m_fileCount, 0) << counted << " files come before the first folder";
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
  view.atEveryLook = [&] {
    if (moved || scan.m_fileCount < 25) return;
    std::filesystem::rename(native, away);
    moved = true;
    // A handler that finds no memory: the walk goes on, the scan is told.
    std::vector<char> block(kHungryBytes);
    block[0] = 1;
  };

  testing_memory::FailAllocationsFrom(kHungryBytes);
  Start();
  testing_memory::StopFailingAllocations();
  view.atEveryLook = nullptr;
  if (moved) std::filesystem::rename(away, native);

  ASSERT_TRUE(moved);
  ASSERT_TRUE(testing_memory::AnAllocationFailed());
  EXPECT_EQ(scan.m_fileCount, 25);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{ShortageText()});
  std::string report;
  ASSERT_TRUE(ReadWholeFile(scan.m_reportPath.str(), &report));
  EXPECT_EQ(report.size(), 0u);
}

TEST_F(DriveLostTest, FoldersThatCannotBeListedOrGoAwayWhileTheDriveStaysAreSilent) {
  MakeTenFolders(false);
  drive.MakeFile(u"top.zip", Archive("top"));
  // Listed, but its path names another folder ("dots"), which is not there.
  drive.MakeNativeFolder("dots.");
  SelectDrive(drive.letter());
  bool moved = false;
  view.atEveryLook = [&] {
    // Every ten folders move once the first is being walked: that one's
    // listing is read, the others no longer list.
    if (moved || scan.m_fileCount < 5 || scan.m_fileCount > 10) return;
    for (int folder = 0; folder < 10; ++folder) {
      const std::string name = "d" + std::to_string(folder);
      std::filesystem::rename(Native(drive, name), Native(drive, name + "-moved"));
    }
    moved = true;
  };

  Start();
  view.atEveryLook = nullptr;

  ASSERT_TRUE(moved);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{u"Finished"});
  // The root's archive and the first folder's ten files.
  EXPECT_EQ(scan.m_fileCount, 11);
  EXPECT_EQ(scan.m_stats.GetCount(), 1);
}

// What Wine gives for a failing Linux file system: EIO on a listing, and
// ESTALE, ETIMEDOUT, ENOTCONN and their kin on listings and reads alike.
constexpr std::uint32_t kNoAccess = 998;
constexpr std::uint32_t kGenFailure = 31;

// Listings that fail or break off, at the root and below it: a read error of
// the drive ends the scan, any other failure asks the drive, which decides;
// while it stays, a folder that may not be listed or went away is passed
// over, and any other is told as not read.
TEST_F(DriveLostTest, AListingThatFailsOnTheDriveOrBreaksOffAfterTheDriveWentEndsTheScan) {
  struct Case {
    const char* name;
    bool root;              // the root's listing, else the folder's below it
    std::uint32_t entries;  // given before the failure; 0: it does not start
    std::uint32_t error;
    bool driveGoes;  // taken away as the listing fails
    enum { kFinished, kTold, kUnread, kLost } box;
  };
  const Case cases[] = {
      {"below: breaks off, the drive stays", false, 1, platform::ERROR_ACCESS_DENIED, false, Case::kFinished},
      {"below: breaks off as the drive goes", false, 1, platform::ERROR_ACCESS_DENIED, true, Case::kLost},
      {"below: stops on a read error", false, 1, platform::ERROR_IO_DEVICE, false, Case::kLost},
      {"below: may not be listed", false, 0, platform::ERROR_ACCESS_DENIED, false, Case::kFinished},
      {"below: gone", false, 0, platform::ERROR_PATH_NOT_FOUND, false, Case::kFinished},
      {"below: does not start, not ready", false, 0, platform::ERROR_NOT_READY, false, Case::kLost},
      {"below: breaks off as Wine tells EIO", false, 1, kNoAccess, false, Case::kTold},
      {"below: does not start, a failing share", false, 0, kGenFailure, false, Case::kTold},
      {"below: does not start, in use", false, 0, platform::ERROR_SHARING_VIOLATION, false, Case::kTold},
      {"below: a failing share as the drive goes", false, 0, kGenFailure, true, Case::kLost},
      {"root: breaks off, the drive stays", true, 2, platform::ERROR_ACCESS_DENIED, false, Case::kFinished},
      {"root: breaks off as the drive goes", true, 2, platform::ERROR_ACCESS_DENIED, true, Case::kLost},
      {"root: stops on a read error", true, 2, platform::ERROR_CRC, false, Case::kLost},
      {"root: breaks off, a failing share", true, 2, kGenFailure, false, Case::kTold},
      {"root: does not start, not ready", true, 0, platform::ERROR_NOT_READY, false, Case::kUnread},
      // As an empty root lists: the root itself is asked.
      {"root: lists nothing, the drive stays", true, 0, platform::ERROR_FILE_NOT_FOUND, false, Case::kFinished},
      {"root: lists nothing as the drive goes", true, 0, platform::ERROR_FILE_NOT_FOUND, true, Case::kUnread},
  };
  // One folder, and files beside it that the walk counts without a call
  // once its listing is read: after a failure nothing else would ask.
  for (int file = 0; file < 3; ++file) drive.MakeFile(Utf16("d\\f" + std::to_string(file) + ".txt"));
  for (int file = 0; file < 5; ++file) drive.MakeFile(Utf16("r" + std::to_string(file) + ".txt"));
  SelectDrive(drive.letter());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.Clear();
    std::optional<ListingFails> fault;
    fault.emplace(c.root ? drive.root() : drive.path(u"d"), c.entries, c.error, [&] {
      if (c.driveGoes) MoveDriveAway();
    });

    Start();

    EXPECT_EQ(fault->failures(), 1u);
    fault.reset();
    if (away_) {
      std::filesystem::rename(Away(), Native(drive));
      away_ = false;
    }
    const std::u16string box = c.box == Case::kFinished ? kFinished
                               : c.box == Case::kTold   ? FinishedNotRead(1, 0)
                               : c.box == Case::kLost   ? LostText(drive.root())
                                                        : UnreadText(drive.root());
    EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{box});
    if ((c.box == Case::kFinished || c.box == Case::kTold) && !c.root) {
      // The root's five, and what the folder gave before it broke off.
      EXPECT_GE(scan.m_fileCount, 5);
      EXPECT_LE(scan.m_fileCount, 6);
    }
  }
}

// Archives that the drive fails to give end the scan; one whose bytes are
// damaged, or that the system refuses while the drive stays, is passed over.
TEST_F(DriveLostTest, AnArchiveThatTheDriveFailsToGiveEndsTheScanAndADamagedOneDoesNot) {
  drive.MakeFile(u"a.zip", Archive("a"));
  drive.MakeFile(u"b.zip", "not an archive, whatever its name says");
  drive.MakeFile(u"r.txt");
  SelectDrive(drive.letter());
  enum class Fault { kNone, kReads, kOpens };
  struct Case {
    const char* name;
    Fault fault;
    std::uint32_t error;
    bool lost;
    int rows;
    int notRead;  // archives told as not read
  };
  const Case cases[] = {
      {"a damaged archive beside a good one", Fault::kNone, 0, false, 1, 0},
      {"reads that fail on the drive", Fault::kReads, platform::ERROR_IO_DEVICE, true, 0, 0},
      {"reads that time out", Fault::kReads, platform::ERROR_SEM_TIMEOUT, true, 0, 0},
      {"reads that fail as Wine tells a failing share", Fault::kReads, kGenFailure, false, 0, 2},
      {"an open of a drive that is not ready", Fault::kOpens, platform::ERROR_NOT_READY, true, 0, 0},
      {"an open of a file gone, the drive there", Fault::kOpens, platform::ERROR_FILE_NOT_FOUND, false, 0, 0},
      {"an open the user may not make", Fault::kOpens, platform::ERROR_ACCESS_DENIED, false, 0, 0},
      {"an open of a file held by another program", Fault::kOpens, platform::ERROR_SHARING_VIOLATION, false, 0,
       1},
      {"an open failing as Wine tells a failing share", Fault::kOpens, kGenFailure, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.Clear();
    std::optional<ReadsFail> reads;
    std::optional<OpensFail> opens;
    if (c.fault == Fault::kReads) reads.emplace(c.error);
    if (c.fault == Fault::kOpens) opens.emplace(u"a.zip", c.error);

    Start();

    const std::u16string box = c.lost          ? LostText(drive.root())
                               : c.notRead > 0 ? FinishedNotRead(0, c.notRead)
                                               : kFinished;
    EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{box});
    EXPECT_EQ(scan.m_stats.GetCount(), c.rows);
    EXPECT_EQ(scan.m_archivesNotRead, c.notRead);
  }
}

// An entry of an archive that opened, whose read then fails on the drive.
TEST_F(DriveLostTest, AnEntryReadThatFailsOnTheDriveEndsTheScan) {
  ziptest::Archive large;
  large.Add("big.bin", std::string(100000, 'x'));
  large.Add("small.txt", "small");
  drive.MakeFile(u"a.zip", large.Build());
  SelectDrive(drive.letter());
  {
    // The open reads the archive's tail; the first entry's header lies before it.
    ReadsFail fault(platform::ERROR_CRC, 1);
    Start();
    EXPECT_EQ(fault.failures(), 1u);
  }
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{LostText(drive.root())});
  EXPECT_EQ(scan.m_stats.GetCount(), 0);
  Start();
  EXPECT_EQ(boxes.texts().back(), kFinished);
  EXPECT_EQ(scan.m_stats.GetCount(), 2);
}

// An entry read that fails on its own while the drive stays: the archive is
// told once as not read, and asked no more, as each further read would fail
// or wait as that one did.
TEST_F(DriveLostTest, AnArchiveWhoseReadFailsOnItsOwnIsToldOnceAndReadNoFurther) {
  ziptest::Archive large;
  large.Add("big.bin", std::string(100000, 'x'));
  large.Add("more.bin", std::string(100000, 'y'));
  large.Add("small.txt", "small");
  drive.MakeFile(u"a.zip", large.Build());
  SelectDrive(drive.letter());
  {
    ReadsFail fault(kGenFailure, 1);
    Start();
    EXPECT_EQ(fault.failures(), 1u);
  }
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{FinishedNotRead(0, 1)});
  EXPECT_EQ(scan.m_stats.GetCount(), 0);
}

// A drive taken away while an archive is read, whose open handle still reads:
// the look at the window inside the archive finds the drive gone, and the
// archive ends there, instead of filing the rest of it under another drive.
TEST_F(DriveLostTest, ALookInsideAnArchiveFindsTheDriveGone) {
  ziptest::Archive archive;
  for (int i = 0; i < 100; ++i) archive.Add("entry.e" + std::to_string(i), "some data");
  drive.MakeFile(u"a.zip", archive.Build());
  SelectDrive(drive.letter());
  view.atEveryLook = [&] {
    if (!away_ && scan.m_zipCount == 1) MoveDriveAway();
  };

  Start();
  view.atEveryLook = nullptr;

  ASSERT_TRUE(away_);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{LostText(drive.root())});
  EXPECT_LT(scan.m_stats.GetCount(), 100);
}

// One folder of forty archives, the drive moved away as the first is opened,
// between two looks at the window: that open finds it gone, instead of forty
// archives passed over as missing.
TEST_F(DriveLostTest, ArchivesThatCannotBeOpenedOnceTheDriveWentEndTheScan) {
  for (int i = 0; i < 40; ++i)
    drive.MakeFile(Utf16("z\\a" + std::to_string(i) + ".zip"), Archive(std::to_string(i)));
  SelectDrive(drive.letter());
  OpensFail gone(u".zip", platform::ERROR_PATH_NOT_FOUND, [&] {
    if (!away_) MoveDriveAway();
  });

  Start();

  ASSERT_TRUE(away_);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{LostText(drive.root())});
  EXPECT_EQ(scan.m_zipCount, 1);
  EXPECT_EQ(scan.m_archivesNotRead, 0);
}

// Another folder put at the drive's path, as an unmounted drive leaves its
// empty mount folder or another stick takes the letter: a folder is there,
// but not the drive's root, and the folder still to be listed is not found.
TEST_F(DriveLostTest, AnotherFolderInTheDrivesPlaceIsALostDrive) {
  MakeTenFolders(false);
  SelectDrive(drive.letter());
  view.atEveryLook = [&] {
    if (away_ || scan.m_fileCount < 15) return;
    MoveDriveAway();
    std::filesystem::create_directory(Native(drive));
  };

  Start();
  view.atEveryLook = nullptr;

  ASSERT_TRUE(away_);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{LostText(drive.root())});
  // Found at the look at the window in which it went.
  EXPECT_EQ(scan.m_fileCount, 15);
}

// The same folders at the letter, which list without fail, are not the same
// drive: the walk asks at the end too, where no look at the window came after
// the swap. The root's listing ends normally and swaps the drive as it does.
TEST_F(DriveLostTest, AnotherDriveWithTheSameFoldersIsFoundAtTheEndOfTheWalk) {
  for (int file = 0; file < 3; ++file) drive.MakeFile(Utf16("r" + std::to_string(file) + ".txt"));
  SelectDrive(drive.letter());
  clock.MoveEachReading(0);
  ListingFails swapped(drive.root(), 3, platform::ERROR_NO_MORE_FILES, [&] {
    MoveDriveAway();
    std::filesystem::create_directory(Native(drive));
    for (int file = 0; file < 3; ++file) std::ofstream(Native(drive, "r" + std::to_string(file) + ".txt"));
  });

  Start();

  ASSERT_EQ(swapped.failures(), 1u);
  EXPECT_EQ(scan.m_fileCount, 3);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{LostText(drive.root())});
}

}  // namespace
