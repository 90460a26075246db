// A whole scan from Start: the report file, the controls, the closing box, and
// the ways a scan ends early.
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "ScanFixture.h"
#include "platform/File.h"
#include "platform/Resources.h"
#include "platform/testing/FileFaults.h"
#include "platform/testing/FileMarks.h"
#include "platform/testing/FixtureDrive.h"
#include "platform/testing/ListingFaults.h"
#include "platform/testing/Locale.h"
#include "platform/testing/OldWindowsListing.h"
#include "platform/testing/SystemCounters.h"
#include "support/AllocationFault.h"
#include "support/ZipBuilder.h"

namespace {

using platform::testing::FileExists;
using platform::testing::ReadWholeFile;

const std::u16string kFinished = u"Finished";

// The other closing boxes in the run's language (on host: the test's), with
// what they are about on a second line. "Finished" is English in both.
std::u16string Said(const char* korean, const char16_t* english, const std::u16string& subject) {
  const bool inKorean = platform::GetUserDefaultUILanguage() == 0x0412;
  return (inKorean ? platform::testing::Utf16(korean) : std::u16string(english)) + u"\r\n" + subject;
}
std::u16string DriveUnread(const std::u16string& root) {
  return Said("드라이브를 읽을 수 없습니다:", u"The drive could not be read:", root);
}
std::u16string ReportUnwritten(const std::u16string& path) {
  return Said("보고서를 쓸 수 없습니다:", u"The report could not be written:", path);
}
std::u16string ReportShortOfMemory(const std::u16string& path) {
  return Said("메모리가 부족하여 보고서를 완성할 수 없습니다:",
              u"There was not enough memory to complete the report:", path);
}

class ScanRunTest : public ScanTest {
 protected:
  void MakeFlatTree(int files) {
    for (int i = 0; i < files; ++i) drive.MakeFile(platform::testing::Utf16("f" + std::to_string(i) + ".txt"));
  }
  std::u16string ReportPath() const { return scan.m_reportPath.str(); }
};

TEST_F(ScanRunTest, AFullScanEndsWithTheReportClosedAndOneFinishedBox) {
  MakeFlatTree(3);
  SelectDrive(drive.letter());

  Start();

  EXPECT_EQ(scan.m_fileCount, 3);
  EXPECT_FALSE(scan.m_reportFile);
  EXPECT_TRUE(FileExists(ReportPath()));
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{kFinished});
}

// At the last entry too, where the walk has no entry left to end at (the
// root lists its five files and no dots).
TEST_F(ScanRunTest, OkDuringTheWalkFinishesTheCurrentEntryAndShowsNoBox) {
  struct Case {
    const char* name;
    int entry;
  };
  const Case cases[] = {{"at the second entry", 2}, {"at the last entry", 5}};
  MakeFlatTree(5);
  SelectDrive(drive.letter());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scan.m_stop = 0;
    boxes.Clear();
    PostAtEntry(c.entry, Ok());

    EXPECT_EQ(Start(), ScanEnd::kStopped);

    EXPECT_EQ(scan.m_stop, 1);
    EXPECT_EQ(scan.m_fileCount, c.entry);  // the entry during which OK came is still counted
    EXPECT_FALSE(scan.m_reportFile);
    EXPECT_TRUE(FileExists(ReportPath()));
    EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{});
  }
}

TEST_F(ScanRunTest, CloseDuringTheWalkLeavesAnEmptyReportAndShowsNoBox) {
  MakeFlatTree(5);
  SelectDrive(drive.letter());
  PostAtEntry(3, Close());

  Start();

  EXPECT_EQ(scan.m_stop, 1);
  EXPECT_EQ(scan.m_fileCount, 3);
  std::string report;
  ASSERT_TRUE(ReadWholeFile(ReportPath(), &report));
  EXPECT_EQ(report.size(), 0u);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(ScanRunTest, ASecondStartShowsItsOwnFiguresOnly) {
  drive.MakeFile(u"first.zip", "x");
  drive.MakeFile(u"sub\\other.txt");
  SelectDrive(drive.letter());
  Start();
  ASSERT_EQ(scan.m_zipCount, 1);
  ASSERT_EQ(Text(ProgressText::kScannedFile), u"first.zip");

  ASSERT_TRUE(platform::DeleteFileW(drive.path(u"first.zip").c_str()));
  ASSERT_TRUE(platform::DeleteFileW(drive.path(u"sub\\other.txt").c_str()));
  ASSERT_TRUE(platform::RemoveDirectoryW(drive.path(u"sub").c_str()));
  drive.MakeFile(u"other.txt");
  Start();

  EXPECT_EQ(scan.m_fileCount, 1);
  EXPECT_EQ(scan.m_zipCount, 0);
  EXPECT_EQ(Text(ProgressText::kZipCount), u"0");
  EXPECT_EQ(Text(ProgressText::kScannedFile), u"");
  EXPECT_EQ(Text(ProgressText::kFolder), u"");
  EXPECT_EQ(Text(ProgressText::kTotalFiles), u"1");
  EXPECT_EQ(boxes.texts().size(), 2u);
}

// Only a root that cannot be listed is said; a root holding nothing lists
// nothing too, and is a drive read to its end. The report is written as ever,
// of this drive alone: the table of an earlier scan is gone.
TEST_F(ScanRunTest, ADriveWhoseRootCannotBeListedIsSaidSoInsteadOfFinished) {
  enum class Drive { kEmpty, kUnidentified, kMissing, kAFile };
  struct Case {
    const char* name;
    Drive drive;
    bool said;
  };
  // The fixture's drive is mapped to a file last: nothing maps it back.
  const Case cases[] = {
      {"empty", Drive::kEmpty, false},
      // Listed as empty, its root opened by nothing: no different from a
      // drive that is not there.
      {"listed as empty, its root not identified", Drive::kUnidentified, true},
      {"missing", Drive::kMissing, true},
      {"mapped to a file", Drive::kAFile, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.Clear();
    char16_t letter = drive.letter();
    if (c.drive == Drive::kMissing) letter = platform::testing::UnmappedDriveLetter();
    if (c.drive == Drive::kAFile) drive.MapToFile();
    std::optional<platform::testing::ListingFails> listing;
    std::optional<platform::testing::OpensFail> identity;
    if (c.drive == Drive::kUnidentified) {
      listing.emplace(drive.root(), 0, platform::ERROR_FILE_NOT_FOUND);
      identity.emplace(u":\\", platform::ERROR_ACCESS_DENIED);
    }
    SelectDrive(letter);
    scan.m_stats.Update(u".txt", 1, 2);  // from an earlier scan

    Start();

    if (listing) {
      EXPECT_EQ(listing->failures(), 1u);
    }
    EXPECT_EQ(scan.m_fileCount, 0);
    const std::u16string said = DriveUnread(std::u16string{letter, u':'});
    EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{c.said ? said : kFinished});
    std::string report;
    ASSERT_TRUE(ReadWholeFile(ReportPath(), &report));
    EXPECT_FALSE(report.empty()) << "the report is written all the same";
    EXPECT_EQ(report.find("<td>.txt</td>"), std::string::npos) << report;
    EXPECT_EQ(scan.m_stats.GetCount(), 0);
  }
}

// Both failed: the drive is said, since the scan read nothing of it and the
// report would only hold earlier scans.
TEST_F(ScanRunTest, AnUnreadDriveIsSaidBeforeAReportThatCannotBeWritten) {
  const std::u16string folder = platform::testing::MakeScratchFolder() + u"\\Quorbel.html";
  ASSERT_TRUE(platform::CreateDirectoryW(folder.c_str()));
  scan.m_reportPath = CString(folder);
  SelectDrive(platform::testing::UnmappedDriveLetter());

  Start();

  const std::u16string root = {platform::testing::UnmappedDriveLetter(), u':'};
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{DriveUnread(root)});
}

// A disk that fills up during the report: no partial report stays behind,
// even while another program holds the file open for reading (where it could
// not be deleted), and the box says that the report could not be written.
TEST_F(ScanRunTest, AReportCutShortByAFullDiskIsLeftEmpty) {
  MakeFlatTree(1);
  step = [&] {
    for (int i = 0; i < 300; ++i)
      scan.m_stats.Update(platform::testing::Utf16(".k" + std::to_string(i) + std::string(250, '&')), 1, 2);
  };
  struct Case {
    const char* name;
    std::uint64_t room;
    bool openForReading;
  };
  const Case cases[] = {
      {"no room at all", 0, false},
      {"room for a few bytes", 5, false},
      {"room for more than one piece", 200000, false},
      {"held open by a reader", 200000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.Clear();
    platform::unique_hfile reader;
    if (c.openForReading) {
      ASSERT_TRUE(platform::testing::WriteWholeFile(ReportPath(), "an earlier report"));
      reader.reset(platform::CreateFileW(ReportPath().c_str(), platform::GENERIC_READ,
                                         platform::FILE_SHARE_READ | platform::FILE_SHARE_WRITE,
                                         platform::OPEN_EXISTING, platform::FILE_ATTRIBUTE_NORMAL));
      ASSERT_TRUE(reader);
    }
    SelectDrive(drive.letter());
    // What Open would show while the box is up.
    bool readAtBox = false;
    std::string atBox = "not read";
    boxes.WhenShown([&] { readAtBox = ReadWholeFile(ReportPath(), &atBox); });
    PostAtEntry(1, Step());
    platform::testing::LimitDiskRoom(c.room);
    Start();
    platform::testing::UnlimitDiskRoom();
    boxes.WhenShown(nullptr);

    EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{ReportUnwritten(ReportPath())});
    EXPECT_TRUE(readAtBox) << "the report file is there, empty";
    EXPECT_EQ(atBox.size(), 0u);
  }
}

// A failed report that the system will not cut is removed instead: nothing
// partial stays behind, and the box names the report as not written.
TEST_F(ScanRunTest, AFailedReportThatCannotBeEmptiedIsDeleted) {
  for (int i = 0; i < 300; ++i)
    scan.m_stats.Update(platform::testing::Utf16(".k" + std::to_string(i) + std::string(250, '&')), 1, 2);
  boxes.Clear();
  SelectDrive(drive.letter());
  {
    platform::testing::EndOfFileRefused uncut;
    platform::testing::LimitDiskRoom(5);
    Start();
    platform::testing::UnlimitDiskRoom();
  }
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{ReportUnwritten(ReportPath())});
  EXPECT_FALSE(platform::testing::FileExists(ReportPath()));
}

// Memory that runs out in the walk, in the archive reader or in the report
// ends the scan with a box that says so, with no report left, and the next
// Start works.
TEST_F(ScanRunTest, RunningOutOfMemoryEndsTheScanAndNotTheProgram) {
  // In the walk: the archive's path is longer than the allocations that fail.
  drive.MakeFile(platform::testing::Utf16(std::string(196, 'a') + ".zip"), "not an archive");
  // In the reader: an archive larger than a window of it, which the reader
  // would otherwise skip as if it were damaged. Only its window fails, so
  // that the report could be written.
  ziptest::Archive large;
  large.Add("big.bin", std::string(100000, 'x'));
  drive.MakeFile(u"large.zip", large.Build());
  SelectDrive(drive.letter());
  struct Case {
    const char* name;
    std::size_t failFrom;
    const char16_t* key;  // added to the table at the walk's first entry
    bool once;            // only the first such allocation fails
  };
  // In the report: a key (set by hand) whose markup takes more than that.
  const std::u16string longKey = u"." + std::u16string(70000, u'&');
  const Case cases[] = {
      {"in the walk", 300, nullptr, false},
      {"in the archive reader", 64 * 1024, nullptr, true},
      {"in the report", 256 * 1024, longKey.c_str(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    step = [&] { scan.m_stats.Update(c.key, 1, 2); };
    if (c.key) PostAtEntry(1, Step());

    if (c.once) testing_memory::FailNextAllocationFrom(c.failFrom);
    else testing_memory::FailAllocationsFrom(c.failFrom);
    Start();
    testing_memory::StopFailingAllocations();

    EXPECT_EQ(boxes.texts().back(), ReportShortOfMemory(ReportPath()));
    std::string report;
    ASSERT_TRUE(ReadWholeFile(ReportPath(), &report));
    EXPECT_EQ(report.size(), 0u);

    Start();
    EXPECT_EQ(boxes.texts().back(), kFinished);
  }
}

// How many keys a standard unordered map holds before the insertion that
// gives it a bucket array larger than `bytes`: every such map of the table's
// load factor grows in the same steps of its element count, whatever it holds.
int KeysBeforeBucketsGrowPast(std::size_t bytes) {
  std::unordered_set<int> model;
  model.max_load_factor(ExtensionStatMap::kMaxLoadFactor);
  for (int key = 0;; ++key) {
    const std::size_t buckets = model.bucket_count();
    model.insert(key);
    if (model.bucket_count() != buckets && model.bucket_count() * sizeof(void*) > bytes) return key;
  }
}

// A new key that finds no memory in the table during the walk: a report would
// leave it out, so the scan ends as one that cannot be written. The next scan
// starts from an empty table, short of nothing.
TEST_F(ScanRunTest, ATableWithoutMemoryForANewKeyEndsItsScanAsAFailedReportAndTheNextStartsAfresh) {
  // Keys up to the growth of the table's buckets that asks for more than the
  // allocations that fail; the archive's window and the walk ask for less.
  // Filled at the walk's first entry, the archive's: Start empties the table.
  const int kKeys = KeysBeforeBucketsGrowPast(200 * 1024);
  step = [&] {
    for (int i = 0; i < kKeys; ++i) scan.m_stats.Update(platform::testing::Utf16(".f" + std::to_string(i)), 1, 2);
    testing_memory::FailAllocationsFrom(200 * 1024);
  };
  ziptest::Archive archive;
  archive.Add("entry.new", "new key");
  drive.MakeFile(u"a.zip", archive.Build());
  SelectDrive(drive.letter());

  PostAtEntry(1, Step());
  Start();
  testing_memory::StopFailingAllocations();

  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{ReportShortOfMemory(ReportPath())});
  EXPECT_EQ(scan.m_stats.GetCount(), kKeys);
  EXPECT_TRUE(scan.m_outOfMemory);
  Start();
  EXPECT_EQ(boxes.texts().back(), kFinished);
  EXPECT_EQ(scan.m_stats.GetCount(), 1);
  EXPECT_FALSE(scan.m_outOfMemory);
}

// The rows are walked without memory of their own: a report of many rows,
// written while large allocations fail, is whole (its pieces ask for less).
TEST_F(ScanRunTest, ManyRowsAreWrittenWhileLargeAllocationsFail) {
  // Filled at the walk's first entry: Start empties the table.
  constexpr int kKeys = 40000;
  step = [&] {
    for (int i = 0; i < kKeys; ++i) scan.m_stats.Update(platform::testing::Utf16(".f" + std::to_string(i)), 1, 2);
    testing_memory::FailAllocationsFrom(150 * 1024);
  };
  drive.MakeFile(u"notes.txt", "not an archive");
  SelectDrive(drive.letter());

  PostAtEntry(1, Step());
  Start();
  testing_memory::StopFailingAllocations();

  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{kFinished});
  std::string report;
  ASSERT_TRUE(ReadWholeFile(ReportPath(), &report));
  std::size_t rows = 0;
  for (std::size_t at = report.find("<tr><td>.f"); at != std::string::npos;
       at = report.find("<tr><td>.f", at + 1))
    ++rows;
  EXPECT_EQ(rows, static_cast<std::size_t>(kKeys));
}

// An entry that cannot be read for want of memory, in an archive that opened:
// its local header is found through minizip (the record's offset is in its
// zip64 field), whose 16 KiB read buffer fails. The entry is missing from the
// table, so the analysis notes the shortage and the scan ends as a report
// left incomplete for want of memory.
TEST_F(ScanRunTest, AnEntryReadWithoutMemoryEndsTheScanAsAReportLeftIncomplete) {
  ziptest::Archive archive;
  ziptest::Entry& entry = archive.Add("notes.txt", "some text");
  entry.central.localOffset = 0xFFFFFFFFu;
  entry.centralExtra = std::string("\x01\x00\x08\x00", 4) + std::string(8, '\0');  // zip64: offset 0
  drive.MakeFile(u"a.zip", archive.Build());

  // The analysis alone, with every allocation from 16 KiB on failing.
  OpenReportAsAScanDoes();
  testing_memory::FailAllocationsFrom(16 * 1024);
  scan.AnalyzeArchive(drive.path(u"a.zip").c_str());
  testing_memory::StopFailingAllocations();
  EXPECT_TRUE(testing_memory::AnAllocationFailed());
  EXPECT_TRUE(scan.m_outOfMemory);
  EXPECT_EQ(scan.m_stats.GetCount(), 0);
  scan.m_reportFile.reset();

  // A whole scan: armed at the archive's entry of the walk (the root's
  // listing is open by then), the next such allocation is the entry's.
  SelectDrive(drive.letter());
  step = [] { testing_memory::FailNextAllocationFrom(16 * 1024); };
  PostAtEntry(1, Step());
  Start();
  testing_memory::StopFailingAllocations();
  ASSERT_TRUE(testing_memory::AnAllocationFailed());
  EXPECT_EQ(scan.m_zipCount, 1);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{ReportShortOfMemory(ReportPath())});

  // With memory, the same archive is read whole.
  Start();
  EXPECT_EQ(boxes.texts().back(), kFinished);
  EXPECT_EQ(scan.m_stats.GetCount(), 1);
}

// An entry whose stored name passes the record's 259 bytes is read into the
// reader's whole-name buffer, whose allocation fails here: the reader gives
// "no memory" without noting it anywhere, so only the analysis tells the
// scan that the entry is missing from the report.
TEST_F(ScanRunTest, AnEntryWhoseWholeNameFindsNoMemoryEndsTheScanAsAReportLeftIncomplete) {
  ziptest::Archive archive;
  archive.Add(std::string(300, 'a') + ".txt", "some text");
  drive.MakeFile(u"a.zip", archive.Build());
  SelectDrive(drive.letter());

  testing_memory::FailAllocationsFrom(128 * 1024);
  Start();
  testing_memory::StopFailingAllocations();

  ASSERT_TRUE(testing_memory::AnAllocationFailed());
  EXPECT_EQ(scan.m_zipCount, 1);
  EXPECT_EQ(scan.m_stats.GetCount(), 0);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{ReportShortOfMemory(ReportPath())});
  std::string report;
  ASSERT_TRUE(ReadWholeFile(ReportPath(), &report));
  EXPECT_EQ(report.size(), 0u);

  Start();
  EXPECT_EQ(boxes.texts().back(), kFinished);
  EXPECT_EQ(scan.m_stats.GetCount(), 1);
}

// A handler that the walk runs and that finds no memory: nothing unwinds
// through the system's dispatch, the walk goes on to its end, and the scan
// ends as a report left incomplete for want of memory.
TEST_F(ScanRunTest, AHandlerWithoutMemoryDuringTheWalkEndsTheScanAndNotTheProgram) {
  MakeFlatTree(3);
  SelectDrive(drive.letter());
  PostAtEntry(1, Hungry());

  testing_memory::FailAllocationsFrom(kHungryBytes);
  Start();
  testing_memory::StopFailingAllocations();

  EXPECT_EQ(scan.m_fileCount, 3);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{ReportShortOfMemory(ReportPath())});
  std::string report;
  ASSERT_TRUE(ReadWholeFile(ReportPath(), &report));
  EXPECT_EQ(report.size(), 0u);

  Start();
  EXPECT_EQ(boxes.texts().back(), kFinished);
}

// The boxes speak the user's language; "Finished" stays English. On host the
// test picks the language; under Wine the run's locale does.
TEST_F(ScanRunTest, TheClosingBoxesAreInTheUsersLanguage) {
  const std::u16string root = {platform::testing::UnmappedDriveLetter(), u':'};
  struct Case {
    std::uint16_t language;
    std::u16string driveBox;
  };
  const Case cases[] = {
      {0x0412, platform::testing::Utf16("드라이브를 읽을 수 없습니다:\r\n") + root},
      {0x0809, u"The drive could not be read:\r\n" + root},
      {0x0409, u"The drive could not be read:\r\n" + root},
      {0x0407, u"The drive could not be read:\r\n" + root},
  };
  int checked = 0;
  for (const Case& c : cases) {
    if (!platform::testing::UseUiLanguage(c.language)) continue;
    ++checked;
    SCOPED_TRACE(c.language);
    boxes.Clear();
    SelectDrive(platform::testing::UnmappedDriveLetter());
    Start();
    MakeFlatTree(1);
    SelectDrive(drive.letter());
    Start();
    EXPECT_EQ(boxes.texts(), (std::vector<std::u16string>{c.driveBox, kFinished}));
  }
  platform::testing::UseUiLanguage(0x0409);
  if (checked == 0) GTEST_SKIP() << "the UI language of this run is none of the table's";
}

TEST_F(ScanRunTest, AReportThatCannotBeWrittenIsSaidSoInsteadOfFinished) {
  // A folder where the report should go: no permission trick, it stops root too.
  const std::u16string folder = platform::testing::MakeScratchFolder() + u"\\Quorbel.html";
  ASSERT_TRUE(platform::CreateDirectoryW(folder.c_str()));
  scan.m_reportPath = CString(folder);
  MakeFlatTree(2);
  SelectDrive(drive.letter());

  Start();

  EXPECT_EQ(scan.m_fileCount, 2);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{ReportUnwritten(folder)});
  EXPECT_EQ(platform::GetFileAttributesW(folder.c_str()) & platform::FILE_ATTRIBUTE_DIRECTORY,
            platform::FILE_ATTRIBUTE_DIRECTORY);
}

// A report that could not even be created is said to be unwritten, whatever
// memory did meanwhile: no report was begun for the shortage to cut short.
TEST_F(ScanRunTest, AReportThatCannotBeCreatedIsSaidUnwrittenEvenWhenMemoryRanShort) {
  const std::u16string folder = platform::testing::MakeScratchFolder() + u"\\Quorbel.html";
  ASSERT_TRUE(platform::CreateDirectoryW(folder.c_str()));
  scan.m_reportPath = CString(folder);
  MakeFlatTree(2);
  SelectDrive(drive.letter());
  // Either way that a shortage reaches the scan: a handler that the walk ran
  // told it, or the walk's own allocation threw.
  enum class Shortage { kHandler, kWalk };
  struct Case {
    const char* name;
    Shortage shortage;
  };
  const Case cases[] = {
      {"a handler without memory", Shortage::kHandler},
      {"the walk without memory", Shortage::kWalk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.Clear();
    bool thrown = false;
    if (c.shortage == Shortage::kHandler) {
      PostAtEntry(1, Hungry());
      testing_memory::FailAllocationsFrom(kHungryBytes);
    } else {
      clock.OnEachReading([&] {
        if (thrown || scan.m_fileCount == 0) return;
        thrown = true;
        throw std::bad_alloc();
      });
    }

    const ScanEnd end = Start();
    testing_memory::StopFailingAllocations();
    clock.OnEachReading(nullptr);

    EXPECT_TRUE(c.shortage == Shortage::kHandler ? testing_memory::AnAllocationFailed() : thrown);
    EXPECT_TRUE(scan.m_outOfMemory);
    EXPECT_EQ(end, ScanEnd::kReportNotWritten);
    EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{ReportUnwritten(folder)});
  }
}

// An earlier report made read-only is neither deleted nor replaced, as
// Windows refuses both: the scan says so and the earlier report stays.
TEST_F(ScanRunTest, AReadOnlyReportIsKeptAndSaidToBeUnwritten) {
#ifdef _WIN32
  GTEST_SKIP() << "Wine run as root replaces a read-only file";
#else
  ASSERT_TRUE(platform::testing::WriteWholeFile(ReportPath(), "an earlier report"));
  ASSERT_TRUE(platform::testing::MakeReadOnly(ReportPath()));
  MakeFlatTree(2);
  SelectDrive(drive.letter());

  Start();

  EXPECT_EQ(scan.m_fileCount, 2);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{ReportUnwritten(ReportPath())});
  std::string report;
  ASSERT_TRUE(ReadWholeFile(ReportPath(), &report));
  EXPECT_EQ(report, "an earlier report");
#endif
}

TEST_F(ScanRunTest, TheRootIsTheSelectedLetterAndAColon) {
  drive.MakeFolder(u"sub");
  SelectDrive(drive.letter());
  Start();
  // The folder text shows the root as the walk had it.
  const std::u16string root = {drive.letter(), u':'};
  EXPECT_EQ(Text(ProgressText::kFolder), root);
}

// What a scan must have done by the time its box is up, and what it must leave
// to other programs and to the next scan.

TEST_F(ScanRunTest, WhenFinishedIsShownTheReportIsClosed) {
  MakeFlatTree(2);
  SelectDrive(drive.letter());
  bool shown = false;
  bool reportOpen = true;
  boxes.WhenShown([&] {
    shown = true;
    reportOpen = static_cast<bool>(scan.m_reportFile);
  });

  Start();
  boxes.WhenShown(nullptr);

  ASSERT_EQ(boxes.texts(), std::vector<std::u16string>{kFinished});
  ASSERT_TRUE(shown);
  EXPECT_FALSE(reportOpen);
}

TEST_F(ScanRunTest, AnotherProgramCanReadTheReportDuringTheWalk) {
  MakeFlatTree(2);
  SelectDrive(drive.letter());
  PostAtEntry(1, Probe());

  Start();

  ASSERT_TRUE(seen.probed);
  EXPECT_TRUE(seen.reportOpen);
  EXPECT_TRUE(seen.reportReadable);
}

TEST_F(ScanRunTest, ASecondStartReportsItsOwnDriveAlone) {
  ziptest::Archive first;
  first.Add("notes.txt", "some text");
  drive.MakeFile(u"first.zip", first.Build());
  SelectDrive(drive.letter());
  Start();
  ASSERT_EQ(scan.m_stats.GetCount(), 1);

  ASSERT_TRUE(platform::DeleteFileW(drive.path(u"first.zip").c_str()));
  ziptest::Archive second;
  second.Add("table.dat", "numbers");
  drive.MakeFile(u"second.zip", second.Build());
  Start();

  std::string report;
  ASSERT_TRUE(ReadWholeFile(ReportPath(), &report));
  EXPECT_EQ(report.find(".txt"), std::string::npos) << report;
  EXPECT_NE(report.find(".dat"), std::string::npos) << report;
  EXPECT_EQ(scan.m_stats.GetCount(), 1);
}

TEST_F(ScanRunTest, AHiddenSystemReportLeftByAnEarlierRunIsReplaced) {
  // Creating over a hidden or system file with plain attributes is refused;
  // the old report must go first.
  ASSERT_TRUE(platform::testing::WriteWholeFile(ReportPath(), "old report"));
  if (!platform::testing::MarkHiddenAndSystem(ReportPath()))
    GTEST_SKIP() << "this target's files have no hidden or system attribute";
  MakeFlatTree(1);
  SelectDrive(drive.letter());

  Start();

  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{kFinished});
  std::string report;
  ASSERT_TRUE(ReadWholeFile(ReportPath(), &report));
  EXPECT_NE(report, "old report");
  EXPECT_EQ(platform::GetFileAttributesW(scan.m_reportPath) &
                (platform::FILE_ATTRIBUTE_HIDDEN | platform::FILE_ATTRIBUTE_SYSTEM),
            0u);
}

TEST_F(ScanRunTest, OnWindowsBefore7TheScanCountsWhatItCountsOn7) {
  ziptest::Archive archive;
  archive.Add("notes.txt", "some text");
  drive.MakeFile(u"sub\\inner\\a.zip", archive.Build());
  drive.MakeFile(u"sub\\b.txt");
  drive.MakeFile(u"c.txt");
  platform::testing::OldWindowsListing old;
  if (!old.active()) GTEST_SKIP() << "this target's listing has one form";
  SelectDrive(drive.letter());

  Start();

  EXPECT_EQ(scan.m_fileCount, 3);
  EXPECT_EQ(scan.m_zipCount, 1);
  EXPECT_EQ(scan.m_stats.GetCount(), 1);
  EXPECT_EQ(old.refusals(), 1u);
}

}  // namespace
