// Memory that runs out while an archive is read, in the reader or in minizip:
// it is told as no memory, never as a damaged archive or as no archive at
// all, and nothing leaks.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/ArchiveTesting.h"
#include "support/AllocationFault.h"

using ziptest::Archive;

namespace {

struct Case {
  const char* name;
  Archive archive;
  // Whether reading the entries takes memory that the open did not.
  bool entriesAllocate;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  Archive small;
  small.Add("a.txt", "alpha, stored");
  small.Add("b.dat", std::string(500, 'b'), 8);
  cases.push_back({"one window holds it all", small, false});
  // The first local header is more than a window away from the directory:
  // the second window is taken while the entries are read.
  Archive large;
  large.Add("big.bin", std::string(100000, 'x'));
  large.Add("c.txt", "gamma");
  cases.push_back({"the entries need the second window", large, true});
  return cases;
}

// The sizes from which allocations fail: from the windows down past the
// reader's state and minizip's records and search buffer, above the
// platform's own small records of an open file (its tests cover those).
std::vector<std::size_t> Limits() {
  std::vector<std::size_t> limits;
  for (std::size_t bytes = 128 * 1024; bytes >= 128; bytes /= 2) {
    limits.push_back(bytes);
    limits.push_back(bytes * 3 / 4);
  }
  return limits;
}

class OutOfMemoryTest : public ArchiveTest {
 protected:
  // Nothing is kept from one archive for the next: each takes its own memory.
  void SetUp() override { readThreads_.reset(); }
};

TEST_F(OutOfMemoryTest, AnOpenWithoutMemoryGivesNoHandleAndSaysWhy) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::u16string path = Write(c.archive.Build());
    int failedOpens = 0;
    // Also one refusal only, after which minizip's search of the end record
    // goes on and may find something: it is not taken.
    for (const bool once : {false, true})
      for (std::size_t limit : Limits()) {
        SCOPED_TRACE(limit);
        SCOPED_TRACE(once ? "one allocation fails" : "every allocation fails");
        ZipResult why = ZRES_BAD_LOCAL_HEADER;
        if (once) testing_memory::FailNextAllocationFrom(limit);
        else testing_memory::FailAllocationsFrom(limit);
        unique_zip zip(OpenArchive(path.c_str(), &why));
        testing_memory::StopFailingAllocations();
        if (testing_memory::AnAllocationFailed()) {
          ++failedOpens;
          EXPECT_FALSE(zip);
          EXPECT_EQ(why, ZRES_OUT_OF_MEMORY);
        } else {
          EXPECT_TRUE(zip);
          EXPECT_EQ(why, ZRES_OK);
        }
      }
    EXPECT_GT(failedOpens, 0);
  }
}

// Every entry asked for while memory is short: each request succeeds or says
// that memory ran out, and the handle answers in full once memory is back.
TEST_F(OutOfMemoryTest, AnEntryReadWithoutMemorySaysSoAndTheHandleStaysUsable) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::u16string path = Write(c.archive.Build());
    const auto entries = static_cast<std::int64_t>(c.archive.entries.size());
    int refusedReads = 0;
    // With one refusal only, the request that met it says so even where a
    // second way in read the entry.
    for (const bool once : {false, true})
      for (std::size_t limit : Limits()) {
        SCOPED_TRACE(limit);
        SCOPED_TRACE(once ? "one allocation fails" : "every allocation fails");
        unique_zip zip(OpenArchive(path.c_str()));
        ASSERT_TRUE(zip);
        std::vector<ZipResult> results(c.archive.entries.size(), ZRES_OK);
        ZipEntry entry;
        if (once) testing_memory::FailNextAllocationFrom(limit);
        else testing_memory::FailAllocationsFrom(limit);
        for (std::int64_t i = 0; i < entries; ++i) results[i] = GetArchiveEntry(zip.get(), i, &entry);
        testing_memory::StopFailingAllocations();
        const bool failed = testing_memory::AnAllocationFailed();
        int refused = 0;
        for (std::int64_t i = 0; i < entries; ++i) {
          SCOPED_TRACE(i);
          if (failed) {
            EXPECT_TRUE(results[i] == ZRES_OK || results[i] == ZRES_OUT_OF_MEMORY) << results[i];
          } else {
            EXPECT_EQ(results[i], ZRES_OK);
          }
          if (results[i] == ZRES_OUT_OF_MEMORY) ++refused;
          EXPECT_EQ(GetArchiveEntry(zip.get(), i, &entry), ZRES_OK);
          EXPECT_EQ(NameOf(entry), c.archive.entries[i].name);
        }
        if (once) {
          EXPECT_EQ(refused, failed ? 1 : 0);
        }
        refusedReads += refused;
      }
    EXPECT_EQ(refusedReads > 0, c.entriesAllocate);
  }
}

// The buffers for long names are taken at the first of them: without them
// that request says so, the entries before it stay answered, and the same
// request succeeds once memory is back.
TEST_F(OutOfMemoryTest, ALongNameWithoutRoomForItsWholeNameSaysSo) {
  Archive archive;
  archive.Add("short.txt", "alpha");
  const std::string longName = std::string(300, 'a') + ".pdf";
  archive.Add(longName, "beta");
  unique_zip zip = Open(archive);
  ASSERT_TRUE(zip);
  ZipEntry entry;
  testing_memory::FailAllocationsFrom(64 * 1024);
  EXPECT_EQ(GetArchiveEntry(zip.get(), 0, &entry), ZRES_OK);
  EXPECT_EQ(GetArchiveEntry(zip.get(), 1, &entry), ZRES_OUT_OF_MEMORY);
  testing_memory::StopFailingAllocations();
  EXPECT_TRUE(testing_memory::AnAllocationFailed());
  EXPECT_EQ(std::u16string(GetArchiveEntryNameEnd(zip.get())), u"short.txt");
  ASSERT_EQ(GetArchiveEntry(zip.get(), 1, &entry), ZRES_OK);
  EXPECT_EQ(std::u16string(GetArchiveEntryNameEnd(zip.get())), u".pdf");
}

}  // namespace
