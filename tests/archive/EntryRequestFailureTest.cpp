// An entry request in which a read of the file failed says so even where
// another way in read the entry after it; one in which memory ran out as
// well says that memory ran out.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/ArchiveTesting.h"
#include "archive/ZipFileWindow.h"
#include "platform/File.h"
#include "platform/testing/FileFaults.h"
#include "platform/testing/SystemCounters.h"
#include "support/AllocationFault.h"

using namespace platform;
using platform::testing::FileReadCount;
using platform::testing::ReadsFail;
using ziptest::Archive;
using ziptest::Entry;

namespace {

// One block of an extra field, of an id no reader knows.
std::string ExtraBlock(std::size_t dataBytes) {
  std::string block = "\xAA\xBB";
  block += static_cast<char>(dataBytes & 0xFF);
  block += static_cast<char>(dataBytes >> 8);
  return block + std::string(dataBytes, 'e');
}

// Three records of long names and long extra fields. Reading the middle
// entry's whole name runs past the window that holds its record's start and
// takes that window: the reader's own look at the record, for its local
// header's place, reads the file, and when that read fails minizip's check
// finds the header.
Archive RecordsLongerThanTheirWindow() {
  Archive archive;
  for (const char* last : {"a", "b", "c"}) {
    Entry& entry = archive.Add(std::string(29995, 'n') + last + ".txt", "xxxxx");
    entry.centralExtra = ExtraBlock(30000) + ExtraBlock(0);
  }
  return archive;
}

// The first entry's local header only minizip finds (its offset is in a
// zip64 field), more than a window away from the directory: minizip's check
// reads it through the second window, taken by that request.
Archive HeaderReadThroughTheSecondWindow() {
  Archive archive;
  Entry& big = archive.Add("big.bin", std::string(100000, 'x'));
  big.central.localOffset = 0xFFFFFFFF;
  big.centralExtra = std::string("\x01\x00\x08\x00", 4) + std::string(8, '\0');
  archive.Add("small.txt", "small");
  return archive;
}

class EntryRequestFailureTest : public ArchiveTest {
 protected:
  // Every read of a request is made on the test's thread, in order.
  void SetUp() override { readThreads_.reset(); }
};

// Each read of the request fails in turn, that one only; with the window
// short of memory as well where the case says so.
TEST_F(EntryRequestFailureTest, ARequestWithAFailedReadSaysWhyWhateverReadsItAfterwards) {
  struct Case {
    const char* name;
    Archive archive;
    std::int64_t index;
    std::u16string nameEnd;
    bool windowShort;
    ZipResult expected;
  };
  const std::vector<Case> cases = {
      {"a read fails, minizip's check then reads the entry", RecordsLongerThanTheirWindow(), 1, u".txt", false,
       ZRES_FILE_FAILED},
      {"a window finds no memory and a read fails", HeaderReadThroughTheSecondWindow(), 0, u"big.bin", true,
       ZRES_OUT_OF_MEMORY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string path = Write(c.archive.Build());
    {
      // Read whole, the entry is there: what the faults bring is theirs.
      unique_zip zip(OpenArchive(path.c_str()));
      ASSERT_TRUE(zip);
      ZipEntry entry;
      ASSERT_EQ(GetArchiveEntry(zip.get(), c.index, &entry), ZRES_OK);
      EXPECT_EQ(std::u16string(GetArchiveEntryNameEnd(zip.get())), c.nameEnd);
    }
    // Whether, in one request, a read after the failed one went through, and
    // the window found no memory.
    bool readOnAfterFailure = false;
    bool bothFailed = false;
    for (std::uint64_t failing = 0;; ++failing) {
      SCOPED_TRACE(failing);
      ASSERT_LT(failing, 100u) << "the request never ran out of reads to fail";
      unique_zip zip(OpenArchive(path.c_str()));
      ASSERT_TRUE(zip);
      ZipEntry entry = FilledEntry();
      ZipResult result = ZRES_OK;
      std::uint64_t failures = 0;
      const std::uint64_t readsBefore = FileReadCount();
      {
        ReadsFail fault(ERROR_CRC, failing, 1);
        if (c.windowShort) testing_memory::FailNextAllocationFrom(ZipFileWindow::kWindowBytes);
        result = GetArchiveEntry(zip.get(), c.index, &entry);
        testing_memory::StopFailingAllocations();
        failures = fault.failures();
      }
      const std::uint64_t reads = FileReadCount() - readsBefore;
      const bool windowFailed = c.windowShort && testing_memory::AnAllocationFailed();
      if (failures == 0) {
        // The request made fewer reads than that: every one has failed once.
        EXPECT_EQ(result, windowFailed ? ZRES_OUT_OF_MEMORY : ZRES_OK);
        break;
      }
      EXPECT_EQ(result, c.expected) << "after " << reads << " reads";
      EXPECT_EQ(entry.name[0], u'\0');
      if (c.expected == ZRES_FILE_FAILED) {
        EXPECT_EQ(GetArchiveFileError(zip.get()), ERROR_CRC);
      }
      if (reads > failing + 1) readOnAfterFailure = true;
      if (windowFailed) bothFailed = true;
    }
    EXPECT_TRUE(readOnAfterFailure) << "no request read on after its failed read";
    EXPECT_EQ(bothFailed, c.windowShort) << "the window's memory and a read did not both fail in one request";
  }
}

}  // namespace
