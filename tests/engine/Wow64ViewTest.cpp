// The walk on a 64-bit system (under Wine, a 64-bit prefix): it lists, opens
// and identifies System32's own folders, not the SysWOW64 ones that WoW64
// shows a 32-bit program in their place. Skipped where there is no WoW64.
#include <string>
#include <vector>

#include "ScanFixture.h"
#include "engine/DriveIdentity.h"
#include "platform/File.h"
#include "platform/FileSystemRedirection.h"
#include "support/ZipBuilder.h"

namespace {

using platform::unique_redirection_off;
using platform::testing::SystemHasWow64;
using platform::testing::WriteWholeFile;

const std::u16string& kSystem = platform::testing::kSystemFolder;
const std::u16string& kWow64 = platform::testing::kWow64Folder;

std::string OneEntryArchive(const std::string& name) {
  ziptest::Archive archive;
  archive.Add(name, "stored bytes", 0);
  return archive.Build();
}

// Folders and files of the test's own in both system folders, named after a
// scratch folder of this program so that programs side by side in the prefix
// keep apart; made and removed with redirection off.
class Wow64ViewTest : public ScanTest {
 protected:
  void SetUp() override {
    if (!SystemHasWow64()) GTEST_SKIP() << "no WoW64 on this system";
    ScanTest::SetUp();
    const std::u16string scratch = platform::testing::MakeScratchFolder();
    ASSERT_FALSE(scratch.empty());
    name_ = scratch.substr(scratch.rfind(u'\\') + 1);
  }
  void TearDown() override {
    {
      const unique_redirection_off unredirected;
      for (auto made = made_.rbegin(); made != made_.rend(); ++made) {
        if (!platform::DeleteFileW(made->c_str())) platform::RemoveDirectoryW(made->c_str());
      }
    }
  }

  void MakeFolder(const std::u16string& path) {
    const unique_redirection_off unredirected;
    ASSERT_TRUE(platform::CreateDirectoryW(path.c_str())) << platform::testing::Utf8(path);
    made_.push_back(path);
  }
  void MakeFile(const std::u16string& path, const std::string& bytes) {
    const unique_redirection_off unredirected;
    ASSERT_TRUE(WriteWholeFile(path, bytes)) << platform::testing::Utf8(path);
    made_.push_back(path);
  }

  std::u16string name_;
  std::vector<std::u16string> made_;
};

TEST_F(Wow64ViewTest, AFolderInSystem32IsWalkedAndItsArchivesReadAsTheyAreThere) {
  const std::u16string real = kSystem + name_, shown = kWow64 + name_;
  MakeFolder(real);
  MakeFolder(real + u"\\sub");
  MakeFile(real + u"\\notes.txt", "64-bit");
  MakeFile(real + u"\\sub\\real.zip", OneEntryArchive("a.only64"));
  // What a redirected walk would list in its place: more files, another row.
  MakeFolder(shown);
  MakeFolder(shown + u"\\sub");
  for (const char16_t* file : {u"\\one.txt", u"\\two.txt", u"\\three.txt"}) MakeFile(shown + file, "32-bit");
  MakeFile(shown + u"\\sub\\real.zip", OneEntryArchive("b.only32"));
  OpenReportAsAScanDoes();

  EXPECT_EQ(scan.ScanFolder(real.c_str()), ScanEnd::kFinished);

  EXPECT_EQ(scan.m_fileCount, 2);
  EXPECT_EQ(scan.m_zipCount, 1);
  ExtensionStat stat{};
  EXPECT_TRUE(scan.m_stats.Lookup(u".only64", stat)) << "the archive in System32 was not read";
  EXPECT_EQ(stat.occurrences, 1u);
  EXPECT_FALSE(scan.m_stats.Lookup(u".only32", stat)) << "SysWOW64's archive was read in its place";
}

// A folder that only System32 has: a redirected identity would find none.
TEST_F(Wow64ViewTest, TheDrivesIdentityIsTakenOfTheFolderInSystem32) {
  const std::u16string real = kSystem + name_;
  MakeFolder(real);
  DriveIdentity identity;
  EXPECT_TRUE(identity.Note((real + u"\\").c_str()));
  EXPECT_TRUE(identity.StillThere());
}

}  // namespace
