// A real file system that fails where a test says (failing_fs.py, mounted by
// run_with_failing_drive.py for engine_tests.failing_drive, which names its
// folder in QUORBEL_FAILING_DRIVE), mapped as the fixture drive: what the
// scan's calls answer for each errno, the same on host as under Wine, and
// what the scan makes of each failure.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScanFixture.h"
#include "platform/File.h"
#include "platform/FolderListing.h"
#include "platform/UniqueHandle.h"
#include "platform/testing/FixtureDrive.h"
#include "support/ZipBuilder.h"

namespace {

using platform::testing::ReadWholeFile;
using platform::testing::WriteWholeFile;

class FailingDriveTest : public ScanTest {
 protected:
  void SetUp() override {
    ScanTest::SetUp();
    const char* folder = std::getenv("QUORBEL_FAILING_DRIVE");
    if (!folder || !*folder)
      GTEST_SKIP() << "needs a failing drive: ctest -R engine_tests.failing_drive mounts one";
    drive.MapToFolder(folder);
    Plant("");
    // The drive lists in name order: a.zip, d (b.zip, f.txt), e (g.txt), r.txt.
    platform::CreateDirectoryW(drive.path(u"d").c_str());
    platform::CreateDirectoryW(drive.path(u"e").c_str());
    ASSERT_TRUE(WriteWholeFile(drive.path(u"a.zip"), Archive("ka")));
    ASSERT_TRUE(WriteWholeFile(drive.path(u"d\\b.zip"), Archive("kb")));
    ASSERT_TRUE(WriteWholeFile(drive.path(u"d\\f.txt"), "f"));
    ASSERT_TRUE(WriteWholeFile(drive.path(u"e\\g.txt"), "g"));
    ASSERT_TRUE(WriteWholeFile(drive.path(u"r.txt"), "r"));
  }

  void TearDown() override {
    if (!IsSkipped()) Plant("");
    ScanTest::TearDown();
  }

  static std::string Archive(const std::string& key) {
    ziptest::Archive archive;
    archive.Add("entry." + key, "some data");
    return archive.Build();
  }

  // The faults from now on, one a line (failing_fs.py says how); none brings
  // a lost root back.
  void Plant(const std::string& faults) { ASSERT_TRUE(WriteWholeFile(drive.path(u".fault"), faults)) << faults; }

  // How many calls the faults failed since they were planted.
  int Struck() const {
    std::string status;
    if (!ReadWholeFile(drive.path(u".fault"), &status)) return -1;
    return std::atoi(status.c_str() + status.find(' ') + 1);
  }
};

std::u16string BoxText(std::uint32_t id, const std::u16string& after) {
  CString text;
  text.LoadString(id);
  return text.str() + u"\r\n" + after;
}

std::u16string NotReadLine(int folders, int archives) {
  CString format;
  format.LoadString(IDS_ITEMS_NOT_READ);
  CString line;
  line.Format(format, folders, archives);
  return line.str();
}

// What a failing file system gives the scan's calls: the folder's open for
// its listing, the listing's reads, a file's open and its reads, per errno.
// Wine's answers, which the host's must be. Wine maps an errno by the call
// that failed: EIO fails an open as 998 and a read as a drive not ready.
// A listing whose reads fail ends as though the folder held nothing more
// (kEnds). Not here: ENOENT, ENOTDIR, ELOOP, ENAMETOOLONG and EEXIST, which
// the host gives from its own look at the path (a folder or file that is
// gone fails its lookup before any open, on both).
constexpr std::uint32_t kEnds = 0;
TEST_F(FailingDriveTest, EachCallFailsWithTheErrorWineGivesForTheErrno) {
  struct Row {
    const char* errnoName;
    std::uint32_t folderOpen, listingRead, fileOpen, fileRead;
  };
  const Row rows[] = {
      {"EIO", 998, kEnds, 998, 21},        {"ENOMEDIUM", 31, kEnds, 31, 21},
      {"ESTALE", 31, kEnds, 31, 31},       {"ETIMEDOUT", 31, kEnds, 31, 31},
      {"ENOTCONN", 31, kEnds, 31, 31},     {"EHOSTDOWN", 31, kEnds, 31, 31},
      {"EHOSTUNREACH", 31, kEnds, 31, 31}, {"ENETDOWN", 31, kEnds, 31, 31},
      {"ENETUNREACH", 31, kEnds, 31, 31},  {"ECONNREFUSED", 31, kEnds, 31, 31},
      {"ECONNABORTED", 31, kEnds, 31, 31}, {"ECONNRESET", 31, kEnds, 31, 233},
      {"EPIPE", 31, kEnds, 31, 233},       {"EREMOTEIO", 31, kEnds, 31, 31},
      {"EPROTO", 31, kEnds, 31, 31},       {"EBADMSG", 31, kEnds, 31, 31},
      {"EUCLEAN", 31, kEnds, 31, 31},      {"ENODATA", 31, kEnds, 31, 31},
      {"ECANCELED", 31, kEnds, 31, 31},    {"EKEYEXPIRED", 31, kEnds, 31, 31},
      {"ETIME", 31, kEnds, 31, 121},       {"EACCES", 5, kEnds, 5, 5},
      {"EPERM", 5, kEnds, 5, 5},           {"EROFS", 5, kEnds, 5, 5},
      {"EISDIR", 5, kEnds, 5, 1},          {"EBUSY", 33, kEnds, 33, 170},
      {"ETXTBSY", 32, kEnds, 32, 31},      {"ENOTSUP", 31, kEnds, 31, 50},
      {"EINVAL", 87, kEnds, 87, 87},       {"EOVERFLOW", 87, kEnds, 87, 31},
      {"EFAULT", 31, kEnds, 31, 998},      {"ENOMEM", 31, kEnds, 31, 31},
      {"EFBIG", 8, kEnds, 8, 31},          {"ENXIO", 433, kEnds, 433, 433},
      {"ENODEV", 433, kEnds, 433, 31},     {"ENOSPC", 112, kEnds, 112, 112},
      {"EDQUOT", 31, kEnds, 31, 31},       {"EMFILE", 4, kEnds, 4, 4},
      {"ENFILE", 4, kEnds, 4, 4},          {"EXDEV", 17, kEnds, 17, 31},
  };
  const std::u16string folder = drive.path(u"d\\*");
  const std::u16string file = drive.path(u"d\\b.zip");
  const auto openFile = [&] {
    return platform::unique_hfile(platform::CreateFileW(file.c_str(), platform::GENERIC_READ,
                                                        platform::FILE_SHARE_READ, platform::OPEN_EXISTING,
                                                        platform::FILE_ATTRIBUTE_NORMAL));
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.errnoName);
    const std::string errnoName = row.errnoName;
    platform::FindData found;

    Plant("opendir /d " + errnoName);
    {
      platform::unique_hfind find(platform::FindFirstFileW(folder.c_str(), &found));
      EXPECT_FALSE(find) << "the folder's open";
      EXPECT_EQ(platform::GetLastError(), row.folderOpen) << "the folder's open";
    }
    EXPECT_GE(Struck(), 1);

    // The end of the listing, and any entry of the folder's own before it.
    Plant("readdir /d " + errnoName);
    std::uint32_t ended = 0;
    std::vector<std::u16string> names;
    {
      platform::unique_hfind find(platform::FindFirstFileW(folder.c_str(), &found));
      if (find) {
        do {
          const std::u16string name = found.name;
          if (name != u"." && name != u"..") names.push_back(name);
        } while (platform::FindNextFileW(find.get(), &found));
      }
      ended = platform::GetLastError();
    }
    EXPECT_GE(Struck(), 1);
    if (row.listingRead == kEnds) {
      EXPECT_TRUE(ended == platform::ERROR_FILE_NOT_FOUND || ended == platform::ERROR_NO_MORE_FILES)
          << "the listing ended with " << ended;
      EXPECT_EQ(names.size(), 0u) << "the listing's reads failed, yet it gave " << names.size() << " entries";
    } else {
      EXPECT_EQ(ended, row.listingRead) << "the listing's reads";
    }

    Plant("open /d/b.zip " + errnoName);
    {
      const platform::unique_hfile opened = openFile();
      EXPECT_FALSE(opened) << "the file's open";
      EXPECT_EQ(platform::GetLastError(), row.fileOpen) << "the file's open";
    }
    EXPECT_GE(Struck(), 1);

    Plant("read /d/b.zip " + errnoName);
    {
      const platform::unique_hfile opened = openFile();
      ASSERT_TRUE(opened) << "a fault of reads alone keeps the open";
      char buffer[16];
      std::uint32_t read = 0;
      EXPECT_FALSE(platform::ReadFile(opened.get(), buffer, sizeof buffer, &read)) << "the file's read";
      EXPECT_EQ(platform::GetLastError(), row.fileRead) << "the file's read";
    }
    EXPECT_GE(Struck(), 1);
  }
}

// Each failure through the real scan: passed over in silence, told on the
// closing box's line, or the drive lost; and how far the walk went. The
// drive holds a.zip, d\b.zip, d\f.txt, e\g.txt and r.txt, walked in that
// order: a failure at d or below it has files after it.
TEST_F(FailingDriveTest, TheScanPassesOverTellsOrLosesTheDriveAsTheErrorSays) {
  enum class Box { kFinished, kTold, kLost, kUnread };
  struct Case {
    const char* fault;
    Box box;
    int foldersNotRead, archivesNotRead;
    int files;  // counted before the scan ended
    int rows;   // extensions in the table
  };
  const Case cases[] = {
      // d's listing: the folder may not be opened, or fails to be; its
      // reads that fail end it as though empty, under Wine as here.
      {"opendir /d EACCES", Box::kFinished, 0, 0, 3, 1},
      {"opendir /d EIO", Box::kTold, 1, 0, 3, 1},
      {"opendir /d ESTALE", Box::kTold, 1, 0, 3, 1},
      {"opendir /d ENOTCONN", Box::kTold, 1, 0, 3, 1},
      {"readdir /d EIO", Box::kFinished, 0, 0, 3, 1},
      {"opendir /d ETIMEDOUT lose-root ENOTCONN", Box::kLost, 0, 0, 1, 1},
      // Found gone at e's listing, the next call of the walk.
      {"readdir /d EIO lose-root ENOTCONN", Box::kLost, 0, 0, 1, 1},
      // d\b.zip opened.
      {"open /d/b.zip EACCES", Box::kFinished, 0, 0, 5, 1},
      {"open /d/b.zip EIO", Box::kTold, 0, 1, 5, 1},
      {"open /d/b.zip ESTALE", Box::kTold, 0, 1, 5, 1},
      {"open /d/b.zip EHOSTDOWN lose-root EHOSTDOWN", Box::kLost, 0, 0, 2, 1},
      // d\b.zip read.
      {"read /d/b.zip EACCES", Box::kFinished, 0, 0, 5, 1},
      {"read /d/b.zip ETIMEDOUT", Box::kTold, 0, 1, 5, 1},
      {"read /d/b.zip EIO", Box::kLost, 0, 0, 2, 1},
      {"read /d/b.zip ENOMEDIUM", Box::kLost, 0, 0, 2, 1},
      {"read /d/b.zip ESTALE lose-root ESTALE", Box::kLost, 0, 0, 2, 1},
      // The root: not there from the start, or its listing's reads failing.
      {"opendir / ENOTCONN", Box::kUnread, 0, 0, 0, 0},
      {"readdir / EIO", Box::kFinished, 0, 0, 0, 0},
  };
  SelectDrive(drive.letter());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    boxes.Clear();
    Plant(c.fault);

    Start();

    const int struck = Struck();
    Plant("");
    EXPECT_GE(struck, 1) << "the fault was never met";
    std::u16string box = c.box == Box::kLost     ? BoxText(IDS_DRIVE_NOT_READ_TO_END, drive.root())
                         : c.box == Box::kUnread ? BoxText(IDS_DRIVE_UNREAD, drive.root())
                                                 : u"Finished";
    if (c.foldersNotRead != 0 || c.archivesNotRead != 0)
      box += u"\r\n" + NotReadLine(c.foldersNotRead, c.archivesNotRead);
    EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{box});
    EXPECT_EQ(scan.m_foldersNotRead, c.foldersNotRead);
    EXPECT_EQ(scan.m_archivesNotRead, c.archivesNotRead);
    EXPECT_EQ(scan.m_fileCount, c.files);
    EXPECT_EQ(scan.m_stats.GetCount(), c.rows);
  }
  // With no fault the whole drive is read.
  boxes.Clear();
  Start();
  EXPECT_EQ(boxes.texts(), std::vector<std::u16string>{u"Finished"});
  EXPECT_EQ(scan.m_fileCount, 5);
  EXPECT_EQ(scan.m_stats.GetCount(), 2);
}

}  // namespace
