// A walk over names and kinds of files that a Unix folder holds and Windows
// does not make: what is counted and which archives are read, the same on
// both builds.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ScanFixture.h"
#include "platform/File.h"
#include "platform/testing/FixtureDrive.h"
#include "support/ZipBuilder.h"

#ifndef _WIN32
#include "platform/host/testing/StatCount.h"
#endif

namespace {

using platform::testing::FixtureDrive;
using platform::testing::Utf16;

class ScanNamesTest : public ScanTest {
 protected:
  void SetUp() override {
    ScanTest::SetUp();
    OpenReportAsAScanDoes();
  }

  // An archive whose one entry has the extension key: the table then tells
  // whether the archive was read.
  static std::string ArchiveWithKey(const std::string& key) {
    ziptest::Archive archive;
    archive.Add("entry." + key, "some data");
    return archive.Build();
  }

  std::vector<std::string> KeysRead() const {
    std::vector<std::string> keys;
    auto position = scan.m_stats.GetStartPosition();
    while (position) {
      CString key;
      ExtensionStat stat;
      scan.m_stats.GetNextAssoc(position, key, stat);
      keys.push_back(platform::testing::Utf8(key.str()));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
  }
};

TEST_F(ScanNamesTest, OddNamesAreCountedAndTheOpenableOnesRead) {
  // Wine lists every name; it opens names that are not UTF-8 and names with
  // a colon, and refuses the characters and controls Windows forbids.
  struct Case {
    const char* native;
    bool read;
  };
  const Case cases[] = {
      {"\xff.zip", true},
      {"a\xfe"
       "b.zip",
       true},
      {"c\xed\xa0\x80.zip", true},
      {"\xc3\xa0.zip", true},
      {"co:lon.zip", true},
      {"lt<.zip", false},
      {"gt>.zip", false},
      {"qu\"ote.zip", false},
      {"pi|pe.zip", false},
      {"qm?.zip", false},
      {"st*ar.zip", false},
      {"ctl\x01.zip", false},
      {"tab\t.zip", false},
      {"new\nline.zip", false},
      {"back\\slash.zip", false},
      // Device names: Wine opens the device, not the file.
      {"nul.zip", false},
      {"Aux.zip", false},
      {"con.zip", false},
      {"com1.zip", false},
      {"lpt1.zip", false},
      {"nulx.zip", true},
  };
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const std::string key = "k" + std::to_string(i);
    drive.MakeNativeFile(cases[i].native, ArchiveWithKey(key));
    if (cases[i].read) expected.push_back("." + key);
  }
  // A folder whose name is not UTF-8 is walked into.
  drive.MakeNativeFolder("bad\xfe");
  drive.MakeNativeFile("bad\xfe/in.zip", ArchiveWithKey("inside"));
  drive.MakeNativeFile("bad\xfe/notes\xff.txt");
  expected.push_back(".inside");
  // One whose name ends in a dot is listed, but its path names "dots".
  drive.MakeNativeFolder("dots.");
  drive.MakeNativeFile("dots./out.zip", ArchiveWithKey("out"));
  std::sort(expected.begin(), expected.end());

  scan.ScanFolder(drive.root().c_str());

  EXPECT_EQ(scan.m_fileCount, static_cast<int>(sizeof cases / sizeof cases[0]) + 2);
  EXPECT_EQ(scan.m_zipCount, static_cast<int>(sizeof cases / sizeof cases[0]) + 1);
  EXPECT_EQ(KeysRead(), expected);
}

TEST_F(ScanNamesTest, FifosSocketsAndDevicesNamedZipAreCountedAndTheWalkGoesOn) {
  // A FIFO without a writer would hold an open that waits for one forever.
  using Special = FixtureDrive::Special;
  drive.MakeSpecial("fifo.zip", Special::kFifo);
  drive.MakeSpecial("socket.zip", Special::kSocket);
  drive.MakeSpecial("device.zip", Special::kDevice);
  drive.MakeFile(u"real.zip", ArchiveWithKey("real"));

  scan.ScanFolder(drive.root().c_str());

  EXPECT_EQ(scan.m_fileCount, 4);
  EXPECT_EQ(scan.m_zipCount, 4);
  EXPECT_EQ(KeysRead(), std::vector<std::string>{".real"});
}

TEST_F(ScanNamesTest, EachArchiveCostsTwoLooksAtTheFile) {
#ifdef _WIN32
  GTEST_SKIP() << "the stat budget belongs to the host's files";
#else
  // The listing tells files from folders; the archive's open learns its kind
  // in one fstat, and its size in another: other programs may write the
  // archive while it is read, so its size is the file's own when asked. The
  // drive's identity, noted at the start and asked again at the end, costs
  // its open's and its query's each time.
  for (int i = 0; i < 5; ++i) drive.MakeFile(Utf16("sub\\a" + std::to_string(i) + ".zip"), ArchiveWithKey("x"));
  for (int i = 0; i < 5; ++i) drive.MakeFile(Utf16("sub\\b" + std::to_string(i) + ".txt"));
  drive.MakeFile(u"sub\\broken.zip", "not an archive");
  const std::uint64_t before = platform::testing::StatCallCount();

  scan.ScanFolder(drive.root().c_str());

  EXPECT_EQ(scan.m_zipCount, 6);
  EXPECT_EQ(platform::testing::StatCallCount() - before, 6u * 2u + 2u + 2u);
#endif
}

}  // namespace
