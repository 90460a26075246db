// The handle, the count query, bounds, the cache and the cursor.
#include <cstdint>
#include <cstdio>
#include <string>

#include "archive/ArchiveTesting.h"
#include "platform/File.h"
#include "platform/UniqueHandle.h"
#include "platform/testing/SystemCounters.h"

using namespace platform;
using platform::testing::FileOpenCount;
using platform::testing::FileReadCount;
using ziptest::Archive;

namespace {

// Six entries, stored and deflated, a folder and an empty file among them.
Archive SixEntries() {
  // The tests address these entries by position, 0 for readme.txt to 5 for last.txt, and expect
  // their lengths (3000, 0, 18, 0, 4, 12), so a new or moved entry changes the expected values
  // below.
  Archive archive;
  archive.Add("readme.txt", std::string(3000, 'r'), 8);
  archive.Add("docs/", "");
  archive.Add("docs/plain.txt", "plain text, stored");
  archive.Add("docs/empty.dat", "");
  archive.Add("data.bin", std::string("\x01\x02\x03\x04", 4), 8);
  archive.Add("last.txt", "the last one");
  return archive;
}

// The system reads spent opening the archive and asking for entries 0 to count - 1.
std::uint64_t ReadsToListEveryEntry(const std::u16string& path, std::int64_t count) {
  // Taken before the open, so the reads that find the directory count as well as those for the
  // entries.
  const std::uint64_t reads = FileReadCount();
  unique_zip zip(OpenArchive(path.c_str()));
  // ADD_FAILURE rather than ASSERT_TRUE: the ASSERT macros return without a value, which a
  // function returning a count cannot do. The loop condition then skips a null handle.
  if (!zip) ADD_FAILURE() << "no handle";
  ZipEntry entry;
  for (std::int64_t i = 0; zip && i < count; ++i) {
    if (GetArchiveEntry(zip.get(), i, &entry) != ZRES_OK) {
      ADD_FAILURE() << "entry " << i;
      break;
    }
  }
  // The handle goes before the counter is read again, so any read made up to and during the close
  // falls within the difference.
  zip.reset();
  return FileReadCount() - reads;
}

}  // namespace

TEST_F(ArchiveTest, OpenGivesNoHandleForWhatIsNoArchive) {
  EXPECT_EQ(OpenArchive(nullptr), nullptr);
  EXPECT_EQ(OpenArchive(drive_.path(u"missing.zip").c_str()), nullptr);
  EXPECT_EQ(OpenArchive(Write("", u"empty.zip").c_str()), nullptr);
  drive_.MakeFolder(u"folder.zip");
  EXPECT_EQ(OpenArchive(drive_.path(u"folder.zip").c_str()), nullptr);

  const std::u16string text = Write("This is a text file, whatever its name says.\r\n", u"notes.zip");
  EXPECT_EQ(OpenArchive(text.c_str()), nullptr);
  // Nothing stays open: the file can be opened again without any sharing.
  unique_hfile exclusive(
      CreateFileW(text.c_str(), GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(exclusive);
}

// Another program that has the archive open for writing does not keep it
// from being read: the reader shares write access.
TEST_F(ArchiveTest, ArchiveHeldOpenForWritingIsRead) {
  const std::u16string path = Write(SixEntries().Build());
  // Sharing must agree both ways. FILE_SHARE_READ here admits the archive's reader, and the reader
  // must in turn share writing, because this handle already holds GENERIC_WRITE.
  unique_hfile writer(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL));
  ASSERT_TRUE(writer);
  ZipResult result = ZRES_OK;
  std::uint32_t error = 0;
  unique_zip zip(OpenArchive(path.c_str(), &result, &error));
  ASSERT_TRUE(zip) << "result " << result << ", error " << error;
  // Zeroed because the result of the count query is not checked: a query that failed and left the
  // record alone would show as index 0 instead of 6.
  ZipEntry entry{};
  GetArchiveEntry(zip.get(), -1, &entry);
  EXPECT_EQ(entry.index, 6);
}

TEST_F(ArchiveTest, EntriesInIndexOrder) {
  unique_zip zip = Open(SixEntries());
  ASSERT_TRUE(zip);
  struct Expected {
    const char* name;
    std::uint64_t uncompressed;
  };
  const Expected expected[] = {{"readme.txt", 3000},  {"docs/", 0},    {"docs/plain.txt", 18},
                               {"docs/empty.dat", 0}, {"data.bin", 4}, {"last.txt", 12}};
  for (std::int64_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    // A fresh record for each request, so that a value left over from the entry before cannot pass
    // for this one's answer.
    ZipEntry entry = FilledEntry();
    ASSERT_EQ(GetArchiveEntry(zip.get(), i, &entry), ZRES_OK);
    EXPECT_EQ(entry.index, i);
    EXPECT_EQ(NameOf(entry), expected[i].name);
    EXPECT_EQ(entry.uncompressedSize, expected[i].uncompressed);
  }
  ZipEntry entry;
  ASSERT_EQ(GetArchiveEntry(zip.get(), 0, &entry), ZRES_OK);
  // The expected size comes from deflating the same 3000 letters with the test's own helper. The
  // bound of 100 below is independent of that helper: it fails if the data were not really
  // compressed.
  EXPECT_EQ(entry.compressedSize, ziptest::Deflate(std::string(3000, 'r')).size());
  EXPECT_LT(entry.compressedSize, 100u);
  ASSERT_EQ(GetArchiveEntry(zip.get(), 2, &entry), ZRES_OK);
  EXPECT_EQ(entry.compressedSize, 18u);
  // release() hands the handle over before the explicit close; otherwise unique_zip would close it
  // a second time at the end of the test.
  EXPECT_EQ(CloseArchive(zip.release()), ZRES_OK);
}

TEST_F(ArchiveTest, CountQueryAnswersTheNumberOfEntries) {
  unique_zip zip = Open(SixEntries());
  ASSERT_TRUE(zip);
  ZipEntry entry = FilledEntry();
  ASSERT_EQ(GetArchiveEntry(zip.get(), -1, &entry), ZRES_OK);
  // For index -1 the index field carries the number of entries, not a position. The other fields
  // are cleared, compressedSize included, which a refused request leaves as it was.
  EXPECT_EQ(entry.index, 6);
  EXPECT_EQ(entry.name[0], u'\0');
  EXPECT_EQ(entry.compressedSize, 0u);
  EXPECT_EQ(entry.uncompressedSize, 0u);

  // minizip never finds an end record at the very start of a file, so a bare
  // empty archive is none to it; behind other data it opens with no entries.
  EXPECT_FALSE(Open(Archive(), u"empty.zip"));
  Archive empty;
  // Two bytes in front move the end record from offset 0 to offset 2, where minizip finds it.
  empty.prefix = "#!";
  unique_zip none = Open(empty, u"none.zip");
  ASSERT_TRUE(none);
  ASSERT_EQ(GetArchiveEntry(none.get(), -1, &entry), ZRES_OK);
  EXPECT_EQ(entry.index, 0);
  // Valid positions run from 0 to the count less one, so with a count of 0 even index 0 is out of
  // range.
  EXPECT_EQ(GetArchiveEntry(none.get(), 0, &entry), ZRES_BAD_ARGUMENT);
}

TEST_F(ArchiveTest, IndexOutsideTheDirectoryIsRefusedWithoutMoving) {
  unique_zip zip = Open(SixEntries());
  ASSERT_TRUE(zip);
  ZipEntry entry;
  // Puts the cursor on entry 3 first, so a refused index that moved it in either direction would
  // change the counts compared below.
  ASSERT_EQ(GetArchiveEntry(zip.get(), 3, &entry), ZRES_OK);
  const ZipCursorMoves before = GetArchiveCursorMoves(zip.get());
  // The nearest values outside the range come first: -2 lies just below the count query's -1, and
  // 6 just past the last entry, 5. The two extremes would expose a bounds check whose arithmetic
  // overflows.
  for (std::int64_t index : {std::int64_t{-2}, std::int64_t{6}, std::int64_t{7}, INT64_MIN, INT64_MAX}) {
    SCOPED_TRACE(index);
    entry = FilledEntry();
    EXPECT_EQ(GetArchiveEntry(zip.get(), index, &entry), ZRES_BAD_ARGUMENT);
    EXPECT_EQ(entry.index, 0);
    EXPECT_EQ(entry.name[0], u'\0');
    EXPECT_EQ(entry.uncompressedSize, 0u);
    // A refused request clears index, name and uncompressedSize but leaves compressedSize alone:
    // 1234 is what FilledEntry put there.
    EXPECT_EQ(entry.compressedSize, 1234u);
  }
  const ZipCursorMoves after = GetArchiveCursorMoves(zip.get());
  EXPECT_EQ(after.toFirst, before.toFirst);
  EXPECT_EQ(after.toNext, before.toNext);
  ASSERT_EQ(GetArchiveEntry(zip.get(), 4, &entry), ZRES_OK);
  EXPECT_EQ(NameOf(entry), "data.bin");
}

TEST_F(ArchiveTest, NoHandleOrWrongKindIsRefusedAfterClearingTheRecord) {
  ZipEntry entry = FilledEntry();
  EXPECT_EQ(GetArchiveEntry(nullptr, 0, &entry), ZRES_BAD_ARGUMENT);
  EXPECT_EQ(entry.index, 0);
  EXPECT_EQ(entry.name[0], u'\0');
  EXPECT_EQ(entry.uncompressedSize, 0u);
  EXPECT_EQ(entry.compressedSize, 1234u);
  EXPECT_EQ(GetArchiveEntry(nullptr, -1, &entry), ZRES_BAD_ARGUMENT);
  EXPECT_EQ(CloseArchive(nullptr), ZRES_BAD_ARGUMENT);

  unique_zip zip = Open(SixEntries());
  ASSERT_TRUE(zip);
  EXPECT_EQ(GetArchiveEntry(zip.get(), 0, nullptr), ZRES_BAD_ARGUMENT);

  // Any value other than kZipHandleArchive would serve. It has to be put back before the test
  // ends, since a close is refused while the kind is wrong and the handle would stay open.
  zip.get()->kind = 2;
  entry = FilledEntry();
  EXPECT_EQ(GetArchiveEntry(zip.get(), 0, &entry), ZRES_WRONG_HANDLE);
  EXPECT_EQ(entry.index, 0);
  EXPECT_EQ(entry.name[0], u'\0');
  EXPECT_EQ(GetArchiveEntry(zip.get(), -1, &entry), ZRES_WRONG_HANDLE);
  // get(), not release(): a refused close leaves the handle with its owner, and the test goes on
  // using it.
  EXPECT_EQ(CloseArchive(zip.get()), ZRES_WRONG_HANDLE);

  // The refused close left the handle whole.
  zip.get()->kind = kZipHandleArchive;
  ASSERT_EQ(GetArchiveEntry(zip.get(), 5, &entry), ZRES_OK);
  EXPECT_EQ(NameOf(entry), "last.txt");
  EXPECT_EQ(CloseArchive(zip.release()), ZRES_OK);
}

TEST_F(ArchiveTest, SameIndexAgainIsAnsweredFromTheCache) {
  unique_zip zip = Open(SixEntries());
  ASSERT_TRUE(zip);
  ZipEntry first;
  ASSERT_EQ(GetArchiveEntry(zip.get(), 4, &first), ZRES_OK);

  const std::uint64_t reads = FileReadCount();
  const ZipCursorMoves moves = GetArchiveCursorMoves(zip.get());
  ZipEntry entry = FilledEntry();
  // The count query comes between the two requests for entry 4 on purpose: it must neither
  // displace the cached entry nor move the cursor.
  ASSERT_EQ(GetArchiveEntry(zip.get(), -1, &entry), ZRES_OK);
  EXPECT_EQ(entry.index, 6);
  entry = FilledEntry();
  ASSERT_EQ(GetArchiveEntry(zip.get(), 4, &entry), ZRES_OK);
  // An unchanged read count could also mean that the bytes were still in a window, so the cursor's
  // moves are compared too. The next test rules the window out.
  EXPECT_EQ(FileReadCount(), reads);
  EXPECT_EQ(GetArchiveCursorMoves(zip.get()).toFirst, moves.toFirst);
  EXPECT_EQ(GetArchiveCursorMoves(zip.get()).toNext, moves.toNext);
  EXPECT_EQ(entry.index, 4);
  EXPECT_EQ(NameOf(entry), "data.bin");
  EXPECT_EQ(entry.compressedSize, first.compressedSize);
  EXPECT_EQ(entry.uncompressedSize, 4u);

  // The count query left the cursor where entry 4 put it: entry 5 is one step on.
  ASSERT_EQ(GetArchiveEntry(zip.get(), 5, &entry), ZRES_OK);
  EXPECT_EQ(GetArchiveCursorMoves(zip.get()).toNext, moves.toNext + 1);
}

TEST_F(ArchiveTest, SameIndexAgainReadsNothingWhereAReadingWouldNeedTheFile) {
  // Header, name and the longest extra field run past the window the header
  // starts in: after the request no window holds that header, so reading the
  // entry again would have to go to the file for it.
  Archive archive;
  archive.Add("first.txt", std::string(100000, 'f'));
  // 65535 is the most a 16-bit length can hold. Header, name and field take 30 + 9 + 65535 = 65574
  // bytes, 38 more than a window of 64 KiB. The entries of 100000 bytes on either side keep the
  // other headers and the directory more than a window away.
  archive.Add("extra.bin", "data").localExtra = std::string(65535, 'x');
  archive.Add("last.txt", std::string(100000, 'l'));
  unique_zip zip = Open(archive);
  ASSERT_TRUE(zip);
  ZipEntry entry;
  ASSERT_EQ(GetArchiveEntry(zip.get(), 1, &entry), ZRES_OK);

  const std::uint64_t reads = FileReadCount();
  entry = FilledEntry();
  ASSERT_EQ(GetArchiveEntry(zip.get(), 1, &entry), ZRES_OK);
  EXPECT_EQ(FileReadCount(), reads);
  EXPECT_EQ(NameOf(entry), "extra.bin");
  EXPECT_EQ(entry.uncompressedSize, 4u);
}

TEST_F(ArchiveTest, CursorStepsOncePerEntryAndGoesBackOnlyWhenAsked) {
  unique_zip zip = Open(SixEntries());
  ASSERT_TRUE(zip);
  ZipEntry entry;
  for (std::int64_t i = 0; i < 6; ++i) {
    ASSERT_EQ(GetArchiveEntry(zip.get(), i, &entry), ZRES_OK);
    const ZipCursorMoves moves = GetArchiveCursorMoves(zip.get());
    // Opening leaves the cursor on entry 0, so reaching entry i in order has taken i steps in
    // total and no return to the start.
    EXPECT_EQ(moves.toFirst, 0u) << i;
    EXPECT_EQ(moves.toNext, static_cast<std::uint64_t>(i)) << i;
  }

  // A second handle, because the moves are counted per handle and this part starts again from
  // zero.
  unique_zip again = Open(SixEntries(), u"again.zip");
  ASSERT_TRUE(again);
  ASSERT_EQ(GetArchiveEntry(again.get(), 5, &entry), ZRES_OK);
  EXPECT_EQ(GetArchiveCursorMoves(again.get()).toNext, 5u);
  ASSERT_EQ(GetArchiveEntry(again.get(), 5, &entry), ZRES_OK);
  EXPECT_EQ(GetArchiveCursorMoves(again.get()).toNext, 5u);
  ASSERT_EQ(GetArchiveEntry(again.get(), 2, &entry), ZRES_OK);
  EXPECT_EQ(NameOf(entry), "docs/plain.txt");
  // The cursor cannot step backwards: from entry 5 it returns to the first entry once, then takes
  // two steps to entry 2, which makes 5 + 2 = 7 steps in all.
  EXPECT_EQ(GetArchiveCursorMoves(again.get()).toFirst, 1u);
  EXPECT_EQ(GetArchiveCursorMoves(again.get()).toNext, 7u);
}

TEST_F(ArchiveTest, SmallArchiveCostsOneOpenAndFewReads) {
  // A first entry of 90 KiB puts the local headers and the directory more
  // than one window apart.
  struct Case {
    const char* what;
    std::size_t firstEntryBytes;
  };
  for (const Case& c : {Case{"everything within one window", 500}, Case{"over two windows", 90 * 1024}}) {
    SCOPED_TRACE(c.what);
    Archive archive = SixEntries();
    archive.entries[0].data = std::string(c.firstEntryBytes, 'q');
    // Method 0 keeps the letters at full length. Deflated, 90 KiB of one letter would shrink to
    // far less than a window, and the second case would no longer span two.
    archive.entries[0].method = 0;
    // The literal is split because a hex escape takes in every hex digit that follows, and "abcd"
    // would be read as part of \x00. The length of 8 is given because the bytes contain a zero,
    // where a plain C string would end.
    archive.entries[2].localExtra = std::string(
        "\x99\x99\x04\x00"
        "abcd",
        8);
    const std::u16string path = Write(archive.Build());

    // Both counters are taken after the archive is written, so the test's own file handling stays
    // out of the budget.
    const std::uint64_t opens = FileOpenCount();
    const std::uint64_t reads = FileReadCount();
    ZipHandle* zip = OpenArchive(path.c_str());
    ASSERT_NE(zip, nullptr);
    ZipEntry entry;
    ASSERT_EQ(GetArchiveEntry(zip, -1, &entry), ZRES_OK);
    for (std::int64_t i = 0; i < entry.index; ++i) ASSERT_EQ(GetArchiveEntry(zip, i, &entry), ZRES_OK);
    EXPECT_EQ(CloseArchive(zip), ZRES_OK);
    EXPECT_EQ(FileOpenCount() - opens, 1u);
    EXPECT_LE(FileReadCount() - reads, 3u);
    std::printf("[ budget ] %s: %llu reads\n", c.what, static_cast<unsigned long long>(FileReadCount() - reads));
  }
}

TEST_F(ArchiveTest, LargeArchiveCostsOneReadOfItsOwnBytesPerDistantLocalHeader) {
  // Every entry's data is larger than a window, so no two local headers share
  // one; the directory lies in the window that the open reads.
  constexpr int kEntries = 24;
  Archive archive;
  std::uint64_t needed = 0;
  for (int i = 0; i < kEntries; ++i) {
    archive.Add("part" + std::to_string(i), std::string(70 * 1024, 'a' + i % 26));
    // The fixed part of a local header is 30 bytes, followed by the name. Ten names of 5 letters
    // and fourteen of 6 give 350 + 504 = 854 bytes in all.
    needed += 30 + archive.entries.back().name.size();
  }
  const std::u16string path = Write(archive.Build());
  unique_zip zip(OpenArchive(path.c_str()));
  ASSERT_TRUE(zip);
  // Counted from after the open, so the read that fetched the directory is left out.
  const std::uint64_t reads = FileReadCount();
  const std::uint64_t bytes = platform::testing::FileReadBytes();
  ZipEntry entry;
  for (int i = 0; i < kEntries; ++i) ASSERT_EQ(GetArchiveEntry(zip.get(), i, &entry), ZRES_OK) << i;
  const std::uint64_t spent = FileReadCount() - reads;
  std::printf("[ budget ] %d entries 70 KiB apart: %llu reads, %llu bytes\n", kEntries,
              static_cast<unsigned long long>(spent),
              static_cast<unsigned long long>(platform::testing::FileReadBytes() - bytes));
  EXPECT_EQ(spent, static_cast<std::uint64_t>(kEntries));
  // Exact on purpose: filling a 64 KiB window for each header would also take 24 reads, but about
  // 1.5 MiB instead of 854 bytes.
  EXPECT_EQ(platform::testing::FileReadBytes() - bytes, needed);
}

TEST_F(ArchiveTest, ArchiveOfManyWindowsIsReadAboutOnce) {
  // Small entries close together, and a directory spanning several windows:
  // the two streams of reads (directory and local headers) each keep their
  // window, so the file is read about once, whatever the order of its fills.
  constexpr int kEntries = 4000;
  Archive archive;
  for (int i = 0; i < kEntries; ++i) {
    char name[32];
    // Four padded digits make every name 16 characters long. With 30 bytes of header and 150 of
    // data an entry takes 196 bytes, so the local part alone is 784000 bytes, nearly 12 windows.
    std::snprintf(name, sizeof name, "dir/file%04d.txt", i);
    archive.Add(name, std::string(150, static_cast<char>('a' + i % 26)));
  }
  const std::string bytes = archive.Build();
  const std::uint64_t bytesBefore = platform::testing::FileReadBytes();
  const std::uint64_t spent = ReadsToListEveryEntry(Write(bytes), kEntries);
  const std::uint64_t read = platform::testing::FileReadBytes() - bytesBefore;
  // Rounded up, so a started window counts as a whole one: 65537 bytes make 2. The limits below
  // allow two reads and one window of bytes beyond a single pass over the file.
  const std::uint64_t windows = (bytes.size() + 64 * 1024 - 1) / (64 * 1024);
  std::printf("[ budget ] %zu bytes, %llu windows: %llu reads, %llu bytes\n", bytes.size(),
              static_cast<unsigned long long>(windows), static_cast<unsigned long long>(spent),
              static_cast<unsigned long long>(read));
  EXPECT_LE(spent, windows + 2);
  EXPECT_LE(read, bytes.size() + 64 * 1024);
}

TEST_F(ArchiveTest, SeveralArchivesOpenAtOnce) {
  Archive other;
  other.Add("other.txt", "x");
  unique_zip a = Open(SixEntries(), u"a.zip");
  unique_zip b = Open(other, u"b.zip");
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  ZipEntry entry;
  ASSERT_EQ(GetArchiveEntry(a.get(), 5, &entry), ZRES_OK);
  ASSERT_EQ(GetArchiveEntry(b.get(), 0, &entry), ZRES_OK);
  EXPECT_EQ(NameOf(entry), "other.txt");
  // The same index that was just asked of b: an answer remembered by index alone and shared
  // between handles would give other.txt here.
  ASSERT_EQ(GetArchiveEntry(a.get(), 0, &entry), ZRES_OK);
  EXPECT_EQ(NameOf(entry), "readme.txt");
}
