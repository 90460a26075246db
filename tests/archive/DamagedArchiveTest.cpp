// Archives that are damaged, unusual or large: what each request answers,
// and that the handle stays usable after every failure.
#include <cstdint>
#include <string>

#include "archive/ArchiveTesting.h"

using ziptest::Archive;
using ziptest::Entry;

namespace {

// 505 bytes, nearly all one letter, so deflating makes them much shorter and a test can tell the
// compressed size from the uncompressed one.
const std::string kMiddleData = std::string(500, 'm') + "iddle";

// Three entries; the test damages the middle one.
Archive ThreeEntries() {
  Archive archive;
  archive.Add("first.txt", "first entry");
  archive.Add("middle.txt", kMiddleData);
  archive.Add("last.txt", "last entry");
  return archive;
}

// The change is applied to the middle entry before the archive is built. Fields under local or
// central override one header only; a change to the entry itself, such as its method, goes into
// both.
struct LocalCase {
  const char* what;
  void (*change)(Entry&);
  ZipResult expected;
};

// The successful cases fix what may differ between the two headers: an extra field, and the CRC
// and sizes when bit 3 is set. In the failing ones the headers disagree, the method is not
// accepted although both agree on it, or the offset leads to no matching header. An offset outside
// the file also counts as a bad local header, not as a failed read.
const LocalCase kLocalCases[] = {
    {"nothing changed", [](Entry&) {}, ZRES_OK},
    {"deflated", [](Entry& e) { e.method = 8; }, ZRES_OK},
    {"a local extra field",
     [](Entry& e) {
       // A two-byte id, the length 6 in little-endian order, then six bytes. The length 10 is
       // passed because the text holds a zero byte, and the literal is split so that the digits
       // are not taken into the hex escape.
       e.localExtra = std::string(
           "\xAA\xBB\x06\x00"
           "123456",
           10);
     },
     ZRES_OK},
    {"bit 3 with zero CRC and sizes locally",
     [](Entry& e) {
       // Deflated as well, so the sizes that must come from the central record differ from each
       // other.
       e.method = 8;
       e.dataDescriptor = true;
     },
     ZRES_OK},
    {"local signature", [](Entry& e) { e.local.signature = 0x04034b51; }, ZRES_BAD_LOCAL_HEADER},
    {"local method differs", [](Entry& e) { e.local.method = 8; }, ZRES_BAD_LOCAL_HEADER},
    {"local CRC differs", [](Entry& e) { e.local.crc = 0xDEADBEEF; }, ZRES_BAD_LOCAL_HEADER},
    {"local compressed size differs", [](Entry& e) { e.local.compressedSize = 17; }, ZRES_BAD_LOCAL_HEADER},
    {"local uncompressed size differs", [](Entry& e) { e.local.uncompressedSize = 17; }, ZRES_BAD_LOCAL_HEADER},
    {"local name length differs", [](Entry& e) { e.local.nameLength = 9; }, ZRES_BAD_LOCAL_HEADER},
    {"bzip2, which minizip would take", [](Entry& e) { e.method = 12; }, ZRES_BAD_LOCAL_HEADER},
    {"LZMA", [](Entry& e) { e.method = 14; }, ZRES_BAD_LOCAL_HEADER},
    {"AES", [](Entry& e) { e.method = 99; }, ZRES_BAD_LOCAL_HEADER},
    {"local header past the end of the file", [](Entry& e) { e.central.localOffset = 0x7FFFFF00; },
     ZRES_BAD_LOCAL_HEADER},
    {"local header offset near 4 GiB", [](Entry& e) { e.central.localOffset = 0xFFFFFFF0; },
     ZRES_BAD_LOCAL_HEADER},
    {"local header offset 0xFFFFFFFF and no zip64 field", [](Entry& e) { e.central.localOffset = 0xFFFFFFFF; },
     ZRES_BAD_LOCAL_HEADER},
    {"local header offset pointing at another entry's", [](Entry& e) { e.central.localOffset = 0; },
     ZRES_BAD_LOCAL_HEADER},
};

}  // namespace

TEST_F(ArchiveTest, LocalHeaderIsCheckedAgainstItsCentralRecord) {
  for (const LocalCase& c : kLocalCases) {
    SCOPED_TRACE(c.what);
    // Built afresh for each case, so that no change carries over into the next.
    Archive archive = ThreeEntries();
    c.change(archive.entries[1]);
    unique_zip zip = Open(archive);
    ASSERT_TRUE(zip);
    // Filled beforehand, so that a cleared field can be told from one that was never written.
    ZipEntry entry = FilledEntry();
    ASSERT_EQ(GetArchiveEntry(zip.get(), 1, &entry), c.expected);
    if (c.expected == ZRES_OK) {
      EXPECT_EQ(NameOf(entry), "middle.txt");
      EXPECT_EQ(entry.uncompressedSize, kMiddleData.size());
      // Deflated again here instead of using a fixed number, since the compressed length depends
      // on the compressor.
      const std::size_t stored =
          archive.entries[1].method == 8 ? ziptest::Deflate(kMiddleData).size() : kMiddleData.size();
      EXPECT_EQ(entry.compressedSize, stored);
    } else {
      // A failed request clears the index, the name and the uncompressed size but leaves the
      // compressed size alone: 1234 is still the value from FilledEntry.
      EXPECT_EQ(entry.index, 0);
      EXPECT_EQ(entry.name[0], u'\0');
      EXPECT_EQ(entry.uncompressedSize, 0u);
      EXPECT_EQ(entry.compressedSize, 1234u);
    }
    // The cursor stays on the entry, and the next one is one step on.
    ASSERT_EQ(GetArchiveEntry(zip.get(), 2, &entry), ZRES_OK);
    EXPECT_EQ(NameOf(entry), "last.txt");
    EXPECT_EQ(GetArchiveCursorMoves(zip.get()).toNext, 2u);
    // Entry 0 lies behind the cursor, so this also shows that going back works after a failure.
    ASSERT_EQ(GetArchiveEntry(zip.get(), 0, &entry), ZRES_OK);
    EXPECT_EQ(NameOf(entry), "first.txt");
  }
}

// The length of the local extra field is not compared with the central record, as the two may
// differ. A wrong one therefore shows only when the reader runs off the end of the file, which
// gives a different result from a header that disagrees.
TEST_F(ArchiveTest, LocalExtraFieldPastTheEndOfTheFileFailsTheRead) {
  Archive archive = ThreeEntries();
  archive.entries[2].local.extraLength = 0xFFFF;
  unique_zip zip = Open(archive);
  ASSERT_TRUE(zip);
  ZipEntry entry = FilledEntry();
  EXPECT_EQ(GetArchiveEntry(zip.get(), 2, &entry), ZRES_READ_FAILED);
  EXPECT_EQ(entry.name[0], u'\0');
  // Asked twice, because the first failure must not leave a half-read entry behind that a repeated
  // request would take for a good one.
  EXPECT_EQ(GetArchiveEntry(zip.get(), 2, &entry), ZRES_READ_FAILED);
  ASSERT_EQ(GetArchiveEntry(zip.get(), 1, &entry), ZRES_OK);
  EXPECT_EQ(NameOf(entry), "middle.txt");
}

TEST_F(ArchiveTest, DamagedCentralRecordEndsTheWalkThereUntilTheCursorGoesBack) {
  constexpr int kEntries = 6;
  // Damage in the middle, right after the first entry, and on the last one.
  for (int damaged : {3, 1, 5}) {
    SCOPED_TRACE(damaged);
    Archive archive;
    for (int i = 0; i < kEntries; ++i)
      archive.Add("entry" + std::to_string(i) + ".txt", std::string(i * 10, 'e'));
    // A central record begins with 0x02014b50; any other value there makes the record unreadable.
    archive.entries[damaged].central.signature = 0x02014b99;
    unique_zip zip = Open(archive);
    ASSERT_TRUE(zip);

    ZipEntry entry;
    for (int i = 0; i < damaged; ++i) EXPECT_EQ(GetArchiveEntry(zip.get(), i, &entry), ZRES_OK) << i;
    // Entries behind the damaged record are intact in the file but cannot be reached, since the
    // walk has to pass through the damaged one.
    for (int i = damaged; i < kEntries; ++i) EXPECT_NE(GetArchiveEntry(zip.get(), i, &entry), ZRES_OK) << i;
    // The failed step stood on the damaged record; later requests did not move again.
    EXPECT_EQ(GetArchiveCursorMoves(zip.get()).toNext, static_cast<std::uint64_t>(kEntries - 1));
    // The expected step count is 5 for all three positions, as many as a walk over six good
    // entries takes. No return to the first entry is expected, because the requests only ever ask
    // for higher indexes.
    EXPECT_EQ(GetArchiveCursorMoves(zip.get()).toFirst, 0u);

    ASSERT_EQ(GetArchiveEntry(zip.get(), 0, &entry), ZRES_OK);
    EXPECT_EQ(NameOf(entry), "entry0.txt");
    ASSERT_EQ(GetArchiveEntry(zip.get(), damaged - 1, &entry), ZRES_OK);
    // Sizes are ten times the index, so the size identifies the entry: with record 3 damaged,
    // entry 2 has 20 bytes. With record 1 damaged this is entry 0 again, which is empty.
    EXPECT_EQ(entry.uncompressedSize, static_cast<std::uint64_t>((damaged - 1) * 10));
    EXPECT_NE(GetArchiveEntry(zip.get(), damaged, &entry), ZRES_OK);
    EXPECT_EQ(entry.name[0], u'\0');
  }
}

TEST_F(ArchiveTest, AfterAFailedStepAnEntryBeforeTheDamagedRecordCanStillBeHad) {
  // The failed step stood on the damaged record, whichever request made it: the
  // entry just before it lies behind the cursor and needs the way back to the
  // first, although the last step that worked ended on it.
  constexpr int kDamaged = 3;
  struct Case {
    int failing;
    int then;
  };
  // In the first case the request aims beyond the damage and is stopped on the way to 5; in the
  // second it asks for the damaged record itself. Both must leave the cursor in the same state.
  for (const Case& c : {Case{5, kDamaged - 1}, Case{kDamaged, kDamaged - 1}}) {
    SCOPED_TRACE(std::to_string(c.failing) + " then " + std::to_string(c.then));
    Archive archive;
    for (int i = 0; i < 6; ++i) archive.Add("entry" + std::to_string(i) + ".txt", std::string(i * 10 + 1, 'e'));
    archive.entries[kDamaged].central.signature = 0x02014b99;
    unique_zip zip = Open(archive);
    ASSERT_TRUE(zip);

    ZipEntry entry;
    EXPECT_NE(GetArchiveEntry(zip.get(), c.failing, &entry), ZRES_OK);
    EXPECT_EQ(GetArchiveEntry(zip.get(), c.then, &entry), ZRES_OK);
    EXPECT_EQ(NameOf(entry), "entry" + std::to_string(c.then) + ".txt");
    // The first request starts on a newly opened archive and only goes forward, so the single
    // return belongs to the second one.
    EXPECT_EQ(GetArchiveCursorMoves(zip.get()).toFirst, 1u);
  }
}

TEST_F(ArchiveTest, DamagedFirstCentralRecordFailsEveryEntry) {
  Archive archive = ThreeEntries();
  archive.entries[0].central.signature = 0;
  unique_zip zip = Open(archive);
  ASSERT_TRUE(zip);
  ZipEntry entry;
  // Index -1 asks for the number of entries, which comes back in the index field. It still works
  // here, as opening and counting do not depend on the first central record being good.
  ASSERT_EQ(GetArchiveEntry(zip.get(), -1, &entry), ZRES_OK);
  EXPECT_EQ(entry.index, 3);
  for (int round = 0; round < 2; ++round) {
    // The order covers a first failure, steps onward from it and a return to 0; the second round
    // repeats it all with the failures already behind the handle.
    for (int i : {0, 1, 2, 0}) EXPECT_NE(GetArchiveEntry(zip.get(), i, &entry), ZRES_OK) << i;
  }
}

TEST_F(ArchiveTest, CentralRecordWhoseNameRunsPastTheEndFailsItsSecondReading) {
  Archive archive = ThreeEntries();
  // The real name has 8 bytes, and behind this last record only the end record follows, so 400
  // bytes reach past the end of the file.
  archive.entries[2].central.nameLength = 400;
  unique_zip zip = Open(archive);
  ASSERT_TRUE(zip);
  ZipEntry entry;
  ASSERT_EQ(GetArchiveEntry(zip.get(), 1, &entry), ZRES_OK);
  EXPECT_NE(GetArchiveEntry(zip.get(), 2, &entry), ZRES_OK);
  // The record still held "middle.txt" from the request before, so an empty name shows that the
  // failed request cleared it.
  EXPECT_EQ(entry.name[0], u'\0');
  // No stale record: the cache still holds entry 1, and answers only for 1.
  EXPECT_NE(GetArchiveEntry(zip.get(), 2, &entry), ZRES_OK);
  ASSERT_EQ(GetArchiveEntry(zip.get(), 1, &entry), ZRES_OK);
  EXPECT_EQ(NameOf(entry), "middle.txt");
}

TEST_F(ArchiveTest, TruncatedArchiveIsNotOpened) {
  const std::string whole = ThreeEntries().Build();
  // Cuts one byte off the end record, then all 22 bytes of it, then half the file, and finally
  // leaves just the first four bytes. Without a complete end record the central directory cannot
  // be located.
  for (std::size_t keep : {whole.size() - 1, whole.size() - 22, whole.size() / 2, std::size_t{4}}) {
    SCOPED_TRACE(keep);
    EXPECT_FALSE(unique_zip(OpenArchive(Write(whole.substr(0, keep)).c_str())));
  }
}

TEST_F(ArchiveTest, DataBeforeTheArchiveIsSkipped) {
  // As a self-extracting program has it, with the archive's offsets left as
  // they were; a prefix longer than a window puts the headers in different ones.
  for (std::size_t prefixBytes : {std::size_t{4096}, std::size_t{150 * 1024}}) {
    SCOPED_TRACE(prefixBytes);
    Archive archive = ThreeEntries();
    // The two letters count towards the prefix, so its length is exactly prefixBytes.
    archive.prefix = "MZ" + std::string(prefixBytes - 2, '\x90');
    archive.entries[1].method = 8;
    archive.entries[2].localExtra = std::string(
        "\x01\x02\x04\x00"
        "sfx!",
        8);
    unique_zip zip = Open(archive, u"setup.exe");
    ASSERT_TRUE(zip);
    ZipEntry entry;
    for (std::int64_t i = 0; i < 3; ++i) ASSERT_EQ(GetArchiveEntry(zip.get(), i, &entry), ZRES_OK) << i;
    EXPECT_EQ(NameOf(entry), "last.txt");
    // A step back from entry 2, so the shift caused by the prefix must hold after a return to the
    // first entry too.
    ASSERT_EQ(GetArchiveEntry(zip.get(), 1, &entry), ZRES_OK);
    EXPECT_EQ(entry.compressedSize, ziptest::Deflate(kMiddleData).size());
    EXPECT_EQ(entry.uncompressedSize, kMiddleData.size());
  }
}

TEST_F(ArchiveTest, LocalHeaderOffsetInAZip64FieldIsFollowed) {
  // Only the offset in the zip64 field (the sizes fit their own fields), with
  // and without data before the archive; the first entry is stored, so the
  // middle one's local header follows right after it.
  struct Case {
    std::size_t prefixBytes;
    std::uint64_t offsetDelta;
    ZipResult expected;
  };
  // The last case moves the offset by one byte, which proves that the zip64 value is really used:
  // a reader that ignored it could not tell this case from the first.
  for (const Case& c : {Case{0, 0, ZRES_OK}, Case{4096, 0, ZRES_OK}, Case{0, 1, ZRES_BAD_LOCAL_HEADER}}) {
    SCOPED_TRACE(c.prefixBytes + c.offsetDelta);
    Archive archive = ThreeEntries();
    archive.prefix = std::string(c.prefixBytes, '\x90');
    const Entry& first = archive.entries[0];
    // A local header has 30 fixed bytes before the name. With a 9-byte name and 11 bytes of data
    // the middle header starts at 50, or at 51 in the failing case. The prefix is left out on
    // purpose, as stored offsets do not count it.
    const std::uint64_t offset = 30 + first.name.size() + first.data.size() + c.offsetDelta;
    Entry& middle = archive.entries[1];
    // All bits set means that the real offset stands in the zip64 extra field: id 1, length 8,
    // then the value in little-endian order. For 50 that is the byte 0x32 and seven zeros.
    middle.central.localOffset = 0xFFFFFFFF;
    middle.centralExtra = std::string("\x01\x00\x08\x00", 4);
    for (int b = 0; b < 8; ++b) middle.centralExtra += static_cast<char>((offset >> (8 * b)) & 0xFF);
    middle.localExtra = std::string(
        "\xAA\xBB\x02\x00"
        "zz",
        6);
    unique_zip zip = Open(archive);
    ASSERT_TRUE(zip);
    ZipEntry entry;
    ASSERT_EQ(GetArchiveEntry(zip.get(), 1, &entry), c.expected);
    if (c.expected == ZRES_OK) {
      EXPECT_EQ(NameOf(entry), "middle.txt");
    }
    ASSERT_EQ(GetArchiveEntry(zip.get(), 2, &entry), ZRES_OK);
    EXPECT_EQ(NameOf(entry), "last.txt");
  }
}

TEST_F(ArchiveTest, Zip64SizesComeFromTheZip64Fields) {
  constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;
  // The sizes belong to the entries, so they must be found with either kind of end record.
  for (bool zip64EndRecord : {false, true}) {
    SCOPED_TRACE(zip64EndRecord);
    Archive archive;
    archive.zip64EndRecord = zip64EndRecord;
    archive.Add("small.txt", "small");
    Entry& huge = archive.Add("huge.iso");
    huge.zip64 = true;
    // Both sizes exceed 32 bits and differ, so a cut-off or swapped value would show. They are
    // only declared; the test does not supply gigabytes of data.
    huge.declaredUncompressed = 5 * kGiB + 123;
    huge.declaredCompressed = 4 * kGiB + 7;
    Entry& big = archive.Add("big.bin");
    big.zip64 = true;
    big.declaredUncompressed = 3 * kGiB;  // above 2^31: no longer negative
    big.declaredCompressed = 3 * kGiB;
    archive.Add("after.txt", "after", 8);

    unique_zip zip = Open(archive);
    ASSERT_TRUE(zip);
    ZipEntry entry;
    ASSERT_EQ(GetArchiveEntry(zip.get(), -1, &entry), ZRES_OK);
    EXPECT_EQ(entry.index, 4);
    ASSERT_EQ(GetArchiveEntry(zip.get(), 1, &entry), ZRES_OK);
    EXPECT_EQ(NameOf(entry), "huge.iso");
    EXPECT_EQ(entry.uncompressedSize, 5 * kGiB + 123);
    EXPECT_EQ(entry.compressedSize, 4 * kGiB + 7);
    ASSERT_EQ(GetArchiveEntry(zip.get(), 2, &entry), ZRES_OK);
    EXPECT_EQ(entry.uncompressedSize, 3 * kGiB);
    EXPECT_EQ(entry.compressedSize, 3 * kGiB);
    // An ordinary entry after the large ones, to show that their 64-bit sizes do not carry over.
    ASSERT_EQ(GetArchiveEntry(zip.get(), 3, &entry), ZRES_OK);
    EXPECT_EQ(entry.uncompressedSize, 5u);
  }
}

TEST_F(ArchiveTest, EndRecordClaimingMoreEntriesThanTheFileHoldsIsCountedByTheFile) {
  // 2^40 entries would keep a caller asking for ever; none of them can be
  // more than the file has room for.
  Archive archive = ThreeEntries();
  archive.zip64EndRecord = true;
  std::string bytes = archive.Build();
  // Both counts of the zip64 end record (they must agree).
  const std::size_t record = bytes.size() - 22 - 20 - 56;
  for (std::size_t at : {record + 24, record + 32}) {
    // Little-endian, so a 1 in byte 5 alone is 2^40.
    for (int b = 0; b < 8; ++b) bytes[at + b] = b == 5 ? '\x01' : '\0';
  }
  unique_zip zip(OpenArchive(Write(bytes).c_str()));
  ASSERT_TRUE(zip);
  ZipEntry entry;
  ASSERT_EQ(GetArchiveEntry(zip.get(), -1, &entry), ZRES_OK);
  // A central record takes at least 46 bytes, so the file size divided by 46 is the most it could
  // hold. The answer may lie above the true 3, but not below.
  EXPECT_LE(entry.index, static_cast<std::int64_t>(bytes.size() / 46));
  EXPECT_GE(entry.index, 3);
  ASSERT_EQ(GetArchiveEntry(zip.get(), 2, &entry), ZRES_OK);
  // An index within the reported count can therefore still fail, so a caller has to check every
  // result.
  EXPECT_NE(GetArchiveEntry(zip.get(), 3, &entry), ZRES_OK);
}
