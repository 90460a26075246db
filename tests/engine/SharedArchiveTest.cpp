// An archive that another program renames, deletes or writes while the scan
// reads it: the reader holds it sharing read, write and delete access, so
// each succeeds, and the scan ends as ever. Under Wine the system judges the
// sharing: it checks every open of a file against every other, whichever
// process made it, so another handle of this process is refused exactly as
// another program would be.
#include <string>

#include "ScanFixture.h"
#include "platform/File.h"
#include "platform/UniqueHandle.h"
#include "platform/testing/FileFaults.h"
#include "platform/testing/FixtureDrive.h"
#include "support/ZipBuilder.h"

namespace {

using platform::testing::FileExists;

constexpr std::uint32_t kShareAll =
    platform::FILE_SHARE_READ | platform::FILE_SHARE_WRITE | platform::FILE_SHARE_DELETE;

class SharedArchiveTest : public ScanTest {
 protected:
  void SetUp() override {
    ScanTest::SetUp();
    OpenReportAsAScanDoes();
    ziptest::Archive archive;
    archive.Add("shared.txt", "stored bytes", 0);
    bytes_ = archive.Build();
    drive.MakeFile(u"sub\\shared.zip", bytes_);
  }
  std::u16string Archive() const { return drive.path(u"sub\\shared.zip"); }
  bool Read() const {
    ExtensionStat stat{};
    return scan.m_stats.Lookup(u".txt", stat) && stat.occurrences == 1;
  }

  std::string bytes_;
};

TEST_F(SharedArchiveTest, ARenameADeleteAndAWriteWhileTheReaderHoldsItSucceedAndTheScanFinishes) {
  struct Case {
    const char* what;
    bool (*act)(const std::u16string& archive, const std::string& bytes);
    // Whether the reader still reads the archive's entries afterwards: a
    // renamed or deleted file is still the one it opened, a written one
    // holds other bytes.
    bool read;
    bool thereAfter;
  };
  const Case cases[] = {
      {"rename",
       [](const std::u16string& archive, const std::string&) {
         return platform::testing::RenameFile(archive, archive + u".moved");
       },
       true, false},
      {"delete",
       [](const std::u16string& archive, const std::string&) { return platform::DeleteFileW(archive.c_str()); },
       true, false},
      {"write",
       [](const std::u16string& archive, const std::string& bytes) {
         platform::unique_hfile writer(platform::CreateFileW(archive.c_str(), platform::GENERIC_WRITE, kShareAll,
                                                             platform::OPEN_EXISTING,
                                                             platform::FILE_ATTRIBUTE_NORMAL));
         const std::string zeros(bytes.size(), '\0');
         std::uint32_t written = 0;
         return writer &&
                platform::WriteFile(writer.get(), zeros.data(), static_cast<std::uint32_t>(zeros.size()),
                                    &written) &&
                written == zeros.size();
       },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scan.m_stats.RemoveAll();
    platform::DeleteFileW((Archive() + u".moved").c_str());
    drive.MakeFile(u"sub\\shared.zip", bytes_);
    bool acted = false;
    std::uint32_t error = 0;
    platform::testing::BeforeNextRead meanwhile([&] {
      acted = c.act(Archive(), bytes_);
      error = platform::GetLastError();
    });

    EXPECT_EQ(scan.ScanFolder(drive.root().c_str()), ScanEnd::kFinished);

    ASSERT_TRUE(meanwhile.ran()) << "the archive was never read";
    EXPECT_TRUE(acted) << "refused with error " << error << " while the reader held the archive";
    EXPECT_EQ(Read(), c.read);
    EXPECT_EQ(FileExists(Archive()), c.thereAfter);
  }
}

}  // namespace
