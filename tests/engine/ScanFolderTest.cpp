// The folder walk over fixture drives: what it counts, shows and leaves out.
#include <filesystem>
#include <string>
#include <vector>

#include "NativePath.h"
#include "ScanFixture.h"
#include "platform/File.h"
#include "platform/FolderListing.h"
#include "platform/testing/FixtureDrive.h"
#include "platform/testing/ListingFaults.h"
#include "platform/testing/SystemCounters.h"
#include "support/AllocationFault.h"
#include "support/ZipBuilder.h"

namespace {

using platform::testing::Utf16;

class ScanFolderTest : public ScanTest {};

TEST_F(ScanFolderTest, CountsEveryFileAndRecognisesZipFilesByName) {
  // Every listed entry counts once: the root's first entry too, names with
  // leading dots, hidden ones; only the last four units decide ".zip".
  const std::vector<std::u16string> zips = {u".zip", u"ARCHIVE.ZIP", u"a.Zip", u"b.zIP", u"sub\\c.zip"};
  const std::vector<std::u16string> others = {
      u"a.zipx", u"zip", u"a.zi", u"a.gz", u".profile", u"..more", u"sub\\deeper\\d.txt"};
  for (const auto& name : zips) drive.MakeFile(name, "not really an archive");
  for (const auto& name : others) drive.MakeFile(name);
  drive.MakeFolder(u"x.zip");  // a folder with that name is walked, not counted
  drive.MakeFile(u"x.zip\\inside.txt");

  scan.ScanFolder(drive.root().c_str());

  EXPECT_EQ(scan.m_zipCount, static_cast<int>(zips.size()));
  EXPECT_EQ(scan.m_fileCount, static_cast<int>(zips.size() + others.size() + 1));
  EXPECT_EQ(Text(ProgressText::kZipCount), Utf16(std::to_string(zips.size())));
  EXPECT_EQ(Text(ProgressText::kTotalFiles), Utf16(std::to_string(zips.size() + others.size() + 1)));
}

TEST_F(ScanFolderTest, ProgressTextsShowTheHoldingFolderAndTheBareZipName) {
  drive.MakeFile(u"a\\b\\only.zip");
  drive.MakeFile(u"a\\b\\notes.txt");

  scan.ScanFolder(drive.root().c_str());

  // b holds no subfolder, so the last folder shown is a, the one holding b.
  EXPECT_EQ(Text(ProgressText::kFolder), drive.root() + u"\\a");
  EXPECT_EQ(Text(ProgressText::kScannedFile), u"only.zip");
  EXPECT_EQ(Text(ProgressText::kZipCount), u"1");
  EXPECT_EQ(Text(ProgressText::kTotalFiles), u"2");
}

// The scanned-file text is the latest archive's name, whole, after a longer
// one was shown, with the texts shown at every entry.
TEST_F(ScanFolderTest, TheScannedFileTextIsTheLatestArchiveAfterALongerOne) {
  const std::string longer = "a-much-longer-name.zip";
  const std::string shorter = "b.zip";
  for (const char* folder : {"d1", "d2"}) drive.MakeFile(Utf16(folder + ("\\" + longer)), "not an archive");
  // The listing's order is the file system's: once the first archive was
  // met, both take the shorter name, which only the folder not listed yet
  // shows.
  LookAtEveryEntry();
  bool renamed = false;
  view.atEveryLook = [&] {
    if (renamed || scan.m_zipCount != 1) return;
    for (const char* folder : {"d1", "d2"})
      std::filesystem::rename(Native(drive, folder + ("/" + longer)), Native(drive, folder + ("/" + shorter)));
    renamed = true;
  };

  scan.ScanFolder(drive.root().c_str());
  view.atEveryLook = nullptr;

  ASSERT_TRUE(renamed);
  std::vector<std::u16string> scanned;
  for (const RecordingView::Shown& shown : view.shown)
    if (shown.which == ProgressText::kScannedFile) scanned.push_back(shown.text);
  EXPECT_EQ(scanned, (std::vector<std::u16string>{Utf16(longer), Utf16(shorter)}));
}

TEST_F(ScanFolderTest, FolderTextAtTheRootIsTheLetterAndColon) {
  drive.MakeFolder(u"empty");
  scan.ScanFolder(drive.root().c_str());
  EXPECT_EQ(Text(ProgressText::kFolder), drive.root());
  EXPECT_EQ(scan.m_fileCount, 0);
}

TEST_F(ScanFolderTest, AFolderOfFilesOnlyIsNeverShown) {
  drive.MakeFile(u"one.txt");
  view.ShowProgress(ProgressText::kFolder, u"before");
  scan.ScanFolder(drive.root().c_str());
  EXPECT_EQ(Text(ProgressText::kFolder), u"before");
}

// The walk holds the levels on the way down and no more: each level's
// entries and names are given back when it is left. A drive whose levels
// together would take more than an allocation may, while one level alone
// takes less, is walked to its end, with the report written.
TEST_F(ScanFolderTest, ALevelsEntriesAndNamesAreGivenBackWhenTheWalkLeavesIt) {
  // 36 folders of 250 files with names of 100 units: one level's entries
  // take 3 KiB and its names 50 KiB, where the entries of all levels kept
  // together outgrow 96 KiB and their names 64 KiB long before the end
  // (each buffer doubles as it grows). The report's own piece takes 64 KiB.
  constexpr int kFolders = 36, kFiles = 250;
  constexpr std::size_t kLimit = 128 * 1024;
  for (int folder = 0; folder < kFolders; ++folder) {
    for (int file = 0; file < kFiles; ++file) {
      const std::string number = std::to_string(folder * kFiles + file);
      drive.MakeFile(Utf16("d" + std::to_string(folder) + "\\" + std::string(100 - number.size() - 4, 'n') +
                           number + ".txt"));
    }
  }
  SelectDrive(drive.letter());

  testing_memory::FailAllocationsFrom(kLimit);
  Start();
  testing_memory::StopFailingAllocations();

  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{u"Finished"});
  EXPECT_EQ(scan.m_fileCount, kFolders * kFiles);
}

// An archive that finds no memory leaves the report short: the walk reads no
// more archives, and still counts to the drive's end.
TEST_F(ScanFolderTest, AfterAnArchiveWithoutMemoryTheWalkCountsToTheDrivesEnd) {
  // Ten folders of an archive and four text files: whichever comes first,
  // nine folders follow its archive. Each archive's entry has a name past
  // the record's 259 bytes, whose buffer the failing allocations take.
  ziptest::Archive archive;
  archive.Add(std::string(300, 'a') + ".txt", "some text");
  const std::string bytes = archive.Build();
  for (int folder = 0; folder < 10; ++folder) {
    const std::string name = "d" + std::to_string(folder);
    drive.MakeFile(Utf16(name + "\\a.zip"), bytes);
    for (int file = 0; file < 4; ++file) drive.MakeFile(Utf16(name + "\\f" + std::to_string(file) + ".txt"));
  }
  SelectDrive(drive.letter());

  testing_memory::FailAllocationsFrom(128 * 1024);
  Start();
  testing_memory::StopFailingAllocations();

  ASSERT_TRUE(testing_memory::AnAllocationFailed());
  EXPECT_EQ(scan.m_fileCount, 50);
  EXPECT_EQ(scan.m_zipCount, 10);
  EXPECT_EQ(Text(ProgressText::kTotalFiles), u"50");
  CString shortage;
  shortage.LoadString(IDS_REPORT_NO_MEMORY);
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{shortage.str() + u"\r\n" + scan.m_reportPath.str()});
}

TEST_F(ScanFolderTest, CountTextsKeepTheirFirstNineCharacters) {
  drive.MakeFile(u"1.txt");
  drive.MakeFile(u"2.txt");
  scan.m_fileCount = 999999998;
  scan.ScanFolder(drive.root().c_str());
  EXPECT_EQ(scan.m_fileCount, 1000000000);
  EXPECT_EQ(Text(ProgressText::kTotalFiles), u"100000000");
}

TEST_F(ScanFolderTest, AChildPathOverTheClassicPathLimitIsWalkedAsWell) {
  // The root and a backslash take 3 units; a 200-unit folder and a child
  // name of 56 units make 260 in all, one of 57 makes 261.
  const std::u16string outer(200, u'o');
  const std::u16string fits(56, u'f');
  const std::u16string tooLong(57, u'l');
  drive.MakeFile(outer + u"\\" + fits + u"\\counted.txt");
  drive.MakeFile(outer + u"\\" + tooLong + u"\\counted too.txt");
  ASSERT_EQ((drive.root() + u"\\" + outer + u"\\" + fits).size(), 260u);

  scan.ScanFolder(drive.root().c_str());

  EXPECT_EQ(scan.m_fileCount, 2);
}

TEST_F(ScanFolderTest, FolderLinksAreNeitherFollowedNorCounted) {
  drive.MakeFile(u"a\\f.txt");
  if (!drive.MakeFolderLink(u"a\\loop", u"a")) GTEST_SKIP() << "this target cannot make a folder link";

  scan.ScanFolder(drive.root().c_str());

  EXPECT_EQ(scan.m_fileCount, 1);
}

// A folder with the reparse bit is walked or passed over by its tag, as
// Windows lists it: links to other names are not followed, a tagless one is
// Wine's Unix link, and every other kind holds its own files.
TEST_F(ScanFolderTest, FoldersAreWalkedUnlessTheirReparseTagLeadsElsewhere) {
  constexpr std::uint32_t kFolder = platform::FILE_ATTRIBUTE_DIRECTORY;
  constexpr std::uint32_t kReparse = kFolder | platform::FILE_ATTRIBUTE_REPARSE_POINT;
  struct Case {
    const char* name;
    std::uint32_t attributes;
    std::uint32_t tag;
    bool walked;
  };
  const Case cases[] = {
      {"a plain folder", kFolder, 0, true},
      {"a hidden system folder", kFolder | platform::FILE_ATTRIBUTE_HIDDEN | platform::FILE_ATTRIBUTE_SYSTEM, 0,
       true},
      {"OneDrive's folder", kReparse, 0x9000701Au, true},
      {"a cloud folder of another provider", kReparse, 0x9000001Au, true},
      {"a projected folder", kReparse, 0x9000001Cu, true},
      {"a deduplicated folder", kReparse, 0x80000013u, true},
      {"a junction or mount point", kReparse, platform::IO_REPARSE_TAG_MOUNT_POINT, false},
      {"a symbolic link", kReparse, platform::IO_REPARSE_TAG_SYMLINK, false},
      {"a link of the Linux subsystem", kReparse, 0xA000001Du, false},
      {"a Unix link as Wine lists it", kReparse, 0, false},
  };
  drive.MakeFile(u"f\\a.txt");
  drive.MakeFile(u"f\\b.zip", "not really an archive");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::testing::ListedAs listed(u"f", c.attributes, c.tag);
    scan.m_fileCount = 0;
    scan.m_zipCount = 0;

    scan.ScanFolder(drive.root().c_str());

    EXPECT_EQ(scan.m_fileCount, c.walked ? 2 : 0);
    EXPECT_EQ(scan.m_zipCount, c.walked ? 1 : 0);
  }
}

// A file whose bytes are not on the drive is counted, and an archive among
// them counted as not read, without an open that would download it.
TEST_F(ScanFolderTest, FilesWhoseBytesAreElsewhereAreCountedAndNeverOpened) {
  constexpr std::uint32_t kFile = platform::FILE_ATTRIBUTE_ARCHIVE;
  struct Case {
    const char* name;
    std::uint32_t attributes;
    bool opened;
  };
  const Case cases[] = {
      {"a file on the drive", kFile, true},
      {"a file kept on the drive, hidden and read-only",
       kFile | platform::FILE_ATTRIBUTE_HIDDEN | platform::FILE_ATTRIBUTE_READONLY, true},
      {"a cloud file pinned to the drive", kFile | platform::FILE_ATTRIBUTE_REPARSE_POINT, true},
      {"an online-only file",
       kFile | platform::FILE_ATTRIBUTE_REPARSE_POINT | platform::FILE_ATTRIBUTE_RECALL_ON_DATA_ACCESS, false},
      {"a file recalled when opened", kFile | platform::FILE_ATTRIBUTE_RECALL_ON_OPEN, false},
      {"an offline file", kFile | platform::FILE_ATTRIBUTE_OFFLINE, false},
  };
  ziptest::Archive archive;
  archive.Add("inside.txt", "some text to compress, some text to compress");
  drive.MakeFile(u"cloud.zip", archive.Build());
  drive.MakeFile(u"notes.txt");
  OpenReportAsAScanDoes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::testing::ListedAs listed(u"cloud.zip", c.attributes, 0);
    scan.m_fileCount = 0;
    scan.m_zipCount = 0;
    scan.m_archivesNotRead = 0;
    scan.m_stats.RemoveAll();
    const std::uint64_t opens = platform::testing::FileOpenCount();

    scan.ScanFolder(drive.root().c_str());

    EXPECT_EQ(scan.m_fileCount, 2);
    EXPECT_EQ(scan.m_zipCount, 1);
    EXPECT_EQ(scan.m_stats.GetCount(), c.opened ? 1 : 0);
    EXPECT_EQ(scan.m_archivesNotRead, c.opened ? 0 : 1);
    // The drive's identity is asked at the walk's start and end either way.
    EXPECT_EQ(platform::testing::FileOpenCount() - opens, c.opened ? 3u : 2u);
  }
}

TEST_F(ScanFolderTest, AStopRequestedBeforehandEndsTheWalkAtItsFirstEntry) {
  drive.MakeFile(u"a.txt");
  drive.MakeFile(u"b.zip");
  scan.m_stop = 1;
  scan.ScanFolder(drive.root().c_str());
  EXPECT_EQ(scan.m_fileCount, 0);
  EXPECT_EQ(scan.m_zipCount, 0);
}

TEST_F(ScanFolderTest, ANullFolderOrAMissingOneYieldsNothing) {
  scan.ScanFolder(nullptr);
  const std::u16string missing = drive.root() + u"\\not-there";
  scan.ScanFolder(missing.c_str());
  const char16_t unmapped[] = {platform::testing::UnmappedDriveLetter(), u':', 0};
  scan.ScanFolder(unmapped);
  EXPECT_EQ(scan.m_fileCount, 0);
}

}  // namespace

namespace {

// What the walk says about its own folder, for Start to tell an empty root
// from one that could not be listed.
TEST_F(ScanFolderTest, TellsWhetherItsOwnFolderCouldBeListed) {
  drive.MakeFolder(u"empty");
  drive.MakeFile(u"listed\\a.txt");
  const std::u16string missing = {platform::testing::UnmappedDriveLetter(), u':'};
  struct Case {
    const char* name;
    std::u16string folder;
    ScanEnd end;
  };
  const Case cases[] = {
      {"a folder with files", drive.path(u"listed"), ScanEnd::kFinished},
      {"an empty folder (it lists . and ..)", drive.path(u"empty"), ScanEnd::kFinished},
      {"a root with entries", drive.root(), ScanEnd::kFinished},
      {"a folder that is not there", drive.path(u"gone"), ScanEnd::kDriveUnread},
      {"a drive that is not there", missing, ScanEnd::kDriveUnread},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scan.ScanFolder(c.folder.c_str()), c.end);
  }
}

// An empty root fails to list as "file not found" (it has no "." entries),
// and is a drive read to its end.
TEST_F(ScanFolderTest, AnEmptyRootIsReadToItsEnd) {
  EXPECT_EQ(scan.ScanFolder(drive.root().c_str()), ScanEnd::kFinished);
}

}  // namespace
