// The local headers read ahead: the same answer for every entry as a read
// of its own would give, in any order of requests, and a request that does
// not wait past its bound for a read in flight.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/ArchiveTesting.h"
#include "platform/File.h"
#include "platform/testing/FileFaults.h"
#include "platform/testing/SystemCounters.h"

using namespace platform;
using platform::testing::FileReadBytes;
using platform::testing::FileReadCount;
using platform::testing::ReadsDelayed;
using platform::testing::ReadsHeld;
using ziptest::Archive;
using ziptest::Entry;

namespace {

// No two local headers share a window, nor any with the directory's.
constexpr std::size_t kApart = 70 * 1024;
constexpr int kEntries = 12;

Archive Spread() {
  Archive archive;
  for (int i = 0; i < kEntries; ++i)
    archive.Add("part" + std::to_string(i) + ".bin", std::string(kApart, static_cast<char>('a' + i)));
  return archive;
}

struct SpreadCase {
  const char* what;
  std::function<void(Archive&)> change;
  // The entry that answers otherwise, and how.
  int odd;
  ZipResult oddResult;
  // Whether the entries in order cost exactly each header with its name and
  // local extra field: not where only minizip finds a header, nor where a
  // field of 64 KiB is read through the windows.
  bool exact;
};

const SpreadCase kSpreadCases[] = {
    {"every header sound", [](Archive&) {}, -1, ZRES_OK, true},
    {"a local signature damaged", [](Archive& a) { a.entries[5].local.signature = 0x12345678; }, 5,
     ZRES_BAD_LOCAL_HEADER, true},
    {"a local name length that differs", [](Archive& a) { a.entries[7].local.nameLength = 3; }, 7,
     ZRES_BAD_LOCAL_HEADER, true},
    {"a local method that differs", [](Archive& a) { a.entries[2].local.method = 8; }, 2, ZRES_BAD_LOCAL_HEADER,
     true},
    {"local extra fields longer than the central ones",
     [](Archive& a) {
       for (Entry& e : a.entries) e.localExtra = std::string("\x55\x54\x05\x00\x01\x02\x03\x04\x05", 9);
     },
     -1, ZRES_OK, true},
    {"a local extra field of 64 KiB", [](Archive& a) { a.entries[4].localExtra = std::string(65535, 'x'); }, -1,
     ZRES_OK, false},
    {"data before the archive", [](Archive& a) { a.prefix = std::string(5000, 'p'); }, -1, ZRES_OK, true},
    {"sizes in zip64 fields", [](Archive& a) { a.entries[3].zip64 = true; }, -1, ZRES_OK, false},
    {"a local header offset only minizip follows",
     [](Archive& a) { a.entries[6].central.localOffset = 0xFFFFFFFF; }, 6, ZRES_BAD_LOCAL_HEADER, false},
};

}  // namespace

// On a fast drive each run is read when it is needed; on a slow one they are
// read ahead on the threads.
TEST_F(ArchiveTest, EveryEntryReadAheadAnswersAsItsOwnReadWould) {
  for (const bool slowDrive : {false, true})
    for (const SpreadCase& c : kSpreadCases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(slowDrive ? "slow drive" : "fast drive");
      std::unique_ptr<ReadsDelayed> slow;
      if (slowDrive) slow = std::make_unique<ReadsDelayed>(2);
      Archive archive = Spread();
      c.change(archive);
      unique_zip zip = Open(archive);
      ASSERT_TRUE(zip);
      // In order, as the analysis asks; then backwards and skipping, which
      // leaves every run planned before.
      std::vector<std::int64_t> order;
      for (int i = 0; i < kEntries; ++i) order.push_back(i);
      for (int i = kEntries - 1; i >= 0; --i) order.push_back(i);
      for (int i = 0; i < kEntries; i += 3) order.push_back(i);
      const std::uint64_t bytes = FileReadBytes();
      std::uint64_t needed = 0;
      for (const Entry& e : archive.entries) needed += 30 + e.name.size() + e.localExtra.size();
      for (std::size_t at = 0; at < order.size(); ++at) {
        const std::int64_t i = order[at];
        SCOPED_TRACE(i);
        if (at == static_cast<std::size_t>(kEntries) && c.exact) {
          EXPECT_EQ(FileReadBytes() - bytes, needed) << "bytes read for the entries in order";
        }
        ZipEntry entry = FilledEntry();
        const ZipResult expected = i == c.odd ? c.oddResult : ZRES_OK;
        ASSERT_EQ(GetArchiveEntry(zip.get(), i, &entry), expected);
        if (expected != ZRES_OK) continue;
        EXPECT_EQ(NameOf(entry), archive.entries[i].name);
        EXPECT_EQ(entry.uncompressedSize, kApart);
        EXPECT_EQ(entry.compressedSize, kApart);
      }
    }
}

TEST_F(ArchiveTest, ARequestWaitsNoLongerThanItsBoundForAHeaderInFlight) {
  const Archive archive = Spread();
  const std::string bytes = archive.Build();
  const std::u16string path = Write(bytes);
  // A drive slow enough for the headers to be read ahead.
  const ReadsDelayed slow(2);
  unique_zip zip(OpenArchive(path.c_str()));
  ASSERT_TRUE(zip);
  ReadsHeld held(bytes.size() - 64 * 1024);
  ZipEntry entry = FilledEntry();
  ASSERT_EQ(GetArchiveEntry(zip.get(), 0, &entry, 0), ZRES_STILL_READING);
  // Until a thread has taken the read and waits in it, then once more.
  int asked = 1;
  while (held.waiting() == 0 && asked < 100000) {
    ASSERT_EQ(GetArchiveEntry(zip.get(), 0, &entry, 1), ZRES_STILL_READING);
    ++asked;
  }
  ASSERT_GT(held.waiting(), 0u) << "no read was in flight after " << asked << " requests";
  EXPECT_EQ(GetArchiveEntry(zip.get(), 0, &entry, 10), ZRES_STILL_READING);
  EXPECT_EQ(entry.name[0], u'\0');
  EXPECT_EQ(GetArchiveCursorMoves(zip.get()).toNext, 0u);

  held.Release();
  ASSERT_EQ(GetArchiveEntry(zip.get(), 0, &entry, kWaitWithoutEnd), ZRES_OK);
  EXPECT_EQ(NameOf(entry), "part0.bin");
  for (int i = 1; i < kEntries; ++i) {
    ASSERT_EQ(GetArchiveEntry(zip.get(), i, &entry, kWaitWithoutEnd), ZRES_OK) << i;
    EXPECT_EQ(NameOf(entry), archive.entries[i].name);
  }
  EXPECT_EQ(held.overheld(), 0u);
}

// Read ahead on a slow drive, or without threads each run when it is needed:
// the same answers, reads and bytes.
TEST_F(ArchiveTest, WithoutThreadsEachRunIsReadWhenNeededInTheSameReadsAndBytes) {
  struct Spent {
    std::uint64_t reads, bytes;
    std::vector<ZipResult> results;
  };
  Archive archive = Spread();
  archive.entries[5].local.signature = 0x12345678;
  const std::u16string path = Write(archive.Build());
  const auto spend = [&] {
    Spent spent{0, 0, {}};
    unique_zip zip(OpenArchive(path.c_str()));
    EXPECT_TRUE(zip);
    const std::uint64_t reads = FileReadCount();
    const std::uint64_t bytes = FileReadBytes();
    ZipEntry entry;
    for (int i = 0; zip && i < kEntries; ++i) spent.results.push_back(GetArchiveEntry(zip.get(), i, &entry));
    spent.reads = FileReadCount() - reads;
    spent.bytes = FileReadBytes() - bytes;
    return spent;
  };
  Spent ahead{0, 0, {}};
  {
    const ReadsDelayed slow(2);
    ahead = spend();
  }
  readThreads_.reset();
  const Spent oneByOne = spend();
  EXPECT_EQ(ahead.results, oneByOne.results);
  EXPECT_EQ(ahead.reads, oneByOne.reads);
  EXPECT_EQ(ahead.bytes, oneByOne.bytes);
  // One read per header, each of its 30 bytes and its name.
  std::uint64_t needed = 0;
  for (const Entry& e : archive.entries) needed += 30 + e.name.size();
  EXPECT_EQ(oneByOne.reads, static_cast<std::uint64_t>(kEntries));
  EXPECT_EQ(oneByOne.bytes, needed);
}
