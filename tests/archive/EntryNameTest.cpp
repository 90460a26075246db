// Entry names: decoded as UTF-8 whatever the flags say, cut to fit, and
// cleaned of drive prefixes, leading slashes and parent steps.
#include <string>
#include <vector>

#include "archive/ArchiveTesting.h"
#include "archive/LongNames.h"

using platform::testing::Utf16;
using ziptest::Archive;

namespace {

struct NameCase {
  std::string stored;
  std::u16string name;
};

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::u16string Repeat(const std::u16string& text, int times) {
  std::u16string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Every case is one entry of a single archive, asked in index order.
void ExpectNames(unique_zip zip, const std::vector<NameCase>& cases) {
  ASSERT_TRUE(zip);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("stored name " + std::to_string(i) + ": " + cases[i].stored);
    ZipEntry entry;
    ASSERT_EQ(GetArchiveEntry(zip.get(), static_cast<std::int64_t>(i), &entry), ZRES_OK);
    EXPECT_EQ(std::u16string(entry.name), cases[i].name);
  }
}

}  // namespace

TEST_F(ArchiveTest, NamesAreCleanedOfDrivesLeadingSlashesAndParentSteps) {
  const std::vector<NameCase> cases = {
      {"C:\\data\\a.txt", u"data\\a.txt"},
      {"/abs/b.txt", u"abs/b.txt"},
      {"x/../y/z.doc", u"y/z.doc"},
      {"..\\..\\w.txt", u"w.txt"},
      {"a/b/../../c.txt", u"../c.txt"},
      {"../x", u"../x"},
      {"x/..", u"x/.."},
      {"a:b:c.txt", u"c.txt"},
      {"C:", u""},
      {"a\\../..\\b", u"..\\b"},  // the backslash-dot-dot-slash step is looked for before slash-dot-dot-backslash
      {"C:/../../etc/passwd", u"etc/passwd"},
      {"//server/share/f.txt", u"server/share/f.txt"},
      {"\\/\\a.txt", u"a.txt"},
      {"docs/sub/", u"docs/sub/"},
      {"plain.txt", u"plain.txt"},
      {"", u""},
  };
  Archive archive;
  for (const NameCase& c : cases) archive.Add(c.stored, "data");
  ExpectNames(Open(archive), cases);
}

TEST_F(ArchiveTest, NamesAreUtf8UpToTheFirstZeroByte) {
  const std::vector<NameCase> cases = {
      {"한글/파일.txt", u"한글/파일.txt"},
      {std::string("abc\0def.txt", 11), u"abc"},
      {std::string("\0hidden", 7), u""},
      {"caf\x82.txt", u"caf\uFFFD.txt"},                    // CP437's e-acute is no UTF-8
      {"\xC7\xD1\xB1\xDB.txt", u"\uFFFD\u0471\uFFFD.txt"},  // CP949's Hangul reads as what UTF-8 makes of it
      {"\xF0\x9F\x98\x80.png", u"\U0001F600.png"},
  };
  Archive archive;
  // None of them carries the UTF-8 flag.
  for (const NameCase& c : cases) archive.Add(c.stored, "data");
  ExpectNames(Open(archive), cases);
}

TEST_F(ArchiveTest, LongNamesAreCutAtACharacterWithinTheRecord) {
  const std::vector<NameCase> cases = {
      {std::string(259, 'a'), std::u16string(259, u'a')},
      {std::string(260, 'b'), std::u16string(259, u'b')},
      {std::string(300, 'c'), std::u16string(259, u'c')},
      {std::string(258, 'd') + "é", std::u16string(258, u'd')},
      {Repeat("é", 150), Repeat(u"é", 129)},
      {"a" + Repeat("é", 150), u"a" + Repeat(u"é", 129)},
      {Repeat("한", 100), Repeat(u"한", 86)},
      {Repeat("\xF0\x9F\x98\x80", 75), Repeat(u"\U0001F600", 64)},
      {"C:/" + std::string(297, 'f'), std::u16string(256, u'f')},  // cleaning comes after the cut
  };
  Archive archive;
  for (const NameCase& c : cases) archive.Add(c.stored, "data");
  ExpectNames(Open(archive), cases);
}

// The record keeps its cut form; the end of the whole name, however long, is
// there beside it for the entry last answered, also from the cache, and a
// failed request leaves it to the entry before.
TEST_F(ArchiveTest, LongNamesAreReadWholeBesideTheRecordsCut) {
  const std::vector<longnames::LongNameCase> cases = longnames::LongNameCases();
  Archive archive;
  for (const auto& c : cases) {
    archive.Add(c.stored, "data");
    archive.Add("short.txt", "data");
  }
  archive.Add(std::string(300, 'z') + ".txt", "data").local.method = 12;  // long, and refused
  unique_zip zip = Open(archive);
  ASSERT_TRUE(zip);
  EXPECT_EQ(std::u16string(GetArchiveEntryNameEnd(zip.get())), u"");
  ZipEntry entry;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const auto index = static_cast<std::int64_t>(2 * i);
    ASSERT_EQ(GetArchiveEntry(zip.get(), index, &entry), ZRES_OK);
    EXPECT_EQ(NameOf(entry), cases[i].record);
    EXPECT_EQ(std::u16string(GetArchiveEntryNameEnd(zip.get())), Utf16(cases[i].end));
    ASSERT_EQ(GetArchiveEntry(zip.get(), index + 1, &entry), ZRES_OK);
    EXPECT_EQ(std::u16string(GetArchiveEntryNameEnd(zip.get())), u"short.txt");
    ASSERT_EQ(GetArchiveEntry(zip.get(), index, &entry), ZRES_OK);
    ASSERT_EQ(GetArchiveEntry(zip.get(), index, &entry), ZRES_OK);  // from the cache
    EXPECT_EQ(NameOf(entry), cases[i].record);
    EXPECT_EQ(std::u16string(GetArchiveEntryNameEnd(zip.get())), Utf16(cases[i].end));
  }
  const std::string& last = cases.back().end;
  EXPECT_EQ(GetArchiveEntry(zip.get(), static_cast<std::int64_t>(2 * cases.size()), &entry),
            ZRES_BAD_LOCAL_HEADER);
  EXPECT_EQ(std::u16string(GetArchiveEntryNameEnd(zip.get())), Utf16(last));
  EXPECT_EQ(std::u16string(GetArchiveEntryNameEnd(nullptr)), u"");
}
