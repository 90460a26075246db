// A file that cannot be opened or read is told from an archive whose bytes
// are damaged: the one gives the system's error, the other none.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "archive/ArchiveTesting.h"
#include "platform/File.h"
#include "platform/testing/FileFaults.h"

using namespace platform;
using platform::testing::OpensFail;
using platform::testing::ReadsFail;
using ziptest::Archive;

namespace {

Archive TwoEntries() {
  Archive archive;
  archive.Add("first.txt", "the first entry");
  archive.Add("second.txt", "the second entry", 8);
  return archive;
}

// An archive larger than a window of it: its first entry's local header lies
// outside the tail that opening it reads.
Archive LargeArchive() {
  Archive archive;
  archive.Add("big.bin", std::string(100000, 'x'));
  archive.Add("small.txt", "small");
  return archive;
}

}  // namespace

TEST_F(ArchiveTest, AnArchiveThatCannotBeOpenedOrReadSaysWhyAndADamagedOneDoesNot) {
  const std::string whole = TwoEntries().Build();
  Write(whole, u"good.zip");
  Write("This is a text file, whatever its name says.\r\n", u"notes.zip");
  Write(whole.substr(0, whole.size() / 2), u"cut.zip");
  enum class Fault { kNone, kReads, kOpens };
  struct Case {
    const char* name;
    const char16_t* file;
    Fault fault;
    ZipResult why;
    std::uint32_t error;
  };
  const Case cases[] = {
      {"missing", u"missing.zip", Fault::kNone, ZRES_FILE_FAILED, ERROR_FILE_NOT_FOUND},
      {"in a missing folder", u"gone\\good.zip", Fault::kNone, ZRES_FILE_FAILED, ERROR_PATH_NOT_FOUND},
      {"not an archive", u"notes.zip", Fault::kNone, ZRES_BAD_ARGUMENT, ERROR_SUCCESS},
      {"cut short", u"cut.zip", Fault::kNone, ZRES_BAD_ARGUMENT, ERROR_SUCCESS},
      {"whose reads fail", u"good.zip", Fault::kReads, ZRES_FILE_FAILED, ERROR_IO_DEVICE},
      {"whose open fails", u"good.zip", Fault::kOpens, ZRES_FILE_FAILED, ERROR_NOT_READY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<ReadsFail> reads;
    std::optional<OpensFail> opens;
    if (c.fault == Fault::kReads) reads.emplace(c.error);
    if (c.fault == Fault::kOpens) opens.emplace(u"good.zip", c.error);
    ZipResult why = ZRES_OK;
    std::uint32_t error = 12345;
    EXPECT_FALSE(unique_zip(OpenArchive(drive_.path(c.file).c_str(), &why, &error)));
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(error, c.error);
  }
  ZipResult why = ZRES_BAD_ARGUMENT;
  std::uint32_t error = 12345;
  EXPECT_TRUE(unique_zip(OpenArchive(drive_.path(u"good.zip").c_str(), &why, &error)));
  EXPECT_EQ(why, ZRES_OK);
  EXPECT_EQ(error, ERROR_SUCCESS);
}

TEST_F(ArchiveTest, AnEntryWhoseReadFailsSaysWhyAndTheNextRequestIsAnsweredOnItsOwnTerms) {
  Archive archive = LargeArchive();
  // On a slow drive the header is read ahead on a thread, and its failure
  // told all the same.
  for (const bool slowDrive : {false, true}) {
    SCOPED_TRACE(slowDrive ? "slow drive" : "fast drive");
    std::unique_ptr<platform::testing::ReadsDelayed> slow;
    if (slowDrive) slow = std::make_unique<platform::testing::ReadsDelayed>(2);
    unique_zip zip = Open(archive, slowDrive ? u"slow.zip" : u"fast.zip");
    ASSERT_TRUE(zip);
    ZipEntry entry = FilledEntry();
    {
      ReadsFail fault(ERROR_CRC);
      EXPECT_EQ(GetArchiveEntry(zip.get(), 0, &entry), ZRES_FILE_FAILED);
      EXPECT_GT(fault.failures(), 0u);
    }
    EXPECT_EQ(GetArchiveFileError(zip.get()), ERROR_CRC);
    EXPECT_EQ(entry.name[0], u'\0');
    ASSERT_EQ(GetArchiveEntry(zip.get(), 0, &entry), ZRES_OK);
    EXPECT_EQ(NameOf(entry), "big.bin");
    EXPECT_EQ(GetArchiveFileError(zip.get()), ERROR_SUCCESS);
    ASSERT_EQ(GetArchiveEntry(zip.get(), 1, &entry), ZRES_OK);
    EXPECT_EQ(NameOf(entry), "small.txt");
  }

  // Damage read from a file that works is damage.
  ZipEntry entry = FilledEntry();
  archive.entries[0].local.signature = 0x12345678;
  unique_zip zip = Open(archive, u"damaged.zip");
  ASSERT_TRUE(zip);
  EXPECT_EQ(GetArchiveEntry(zip.get(), 0, &entry), ZRES_BAD_LOCAL_HEADER);
  EXPECT_EQ(GetArchiveFileError(zip.get()), ERROR_SUCCESS);
}
