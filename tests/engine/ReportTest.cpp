// The report file, byte for byte: written the way Start writes it, into a file
// the test opens, then read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "ScanFixture.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/testing/FixtureDrive.h"
#include "platform/testing/Locale.h"
#include "platform/testing/SystemCounters.h"

using namespace platform;
using namespace platform::testing;

namespace {

constexpr std::uint16_t kKorean = 0x412;
constexpr std::uint16_t kEnglish = 0x809;
// Languages with no table of their own: US English and one that is not English.
constexpr std::uint16_t kEnglishUs = 0x409;
constexpr std::uint16_t kGerman = 0x407;

const std::string kEnglishHeader =
    "<table border=1><tr><td>Extension</td><td>Average Compress Ratio</td><td>Occurance</td>"
    "<td>Total Real File Size</td></tr>";
const std::string kKoreanHeader949 =
    "<table border=1><tr><td>\xC8\xAE\xC0\xE5\xC0\xDA</td><td>\xC6\xF2\xB1\xD5 "
    "\xBE\xD0\xC3\xE0\xB7\xFC</td><td>\xB5\xEE\xC0\xE5\xC8\xBD\xBC\xF6</td><td>\xBF\xF8\xBA\xBB "
    "\xC6\xC4\xC0\xCF \xC5\xA9\xB1\xE2\xC0\xC7 \xC3\xD1\xC7\xD5</td></tr>";
const std::string kKoreanHeaderUtf8 =
    "<table border=1><tr><td>확장자</td><td>평균 압축률</td><td>등장횟수</td>"
    "<td>원본 파일 크기의 총합</td></tr>";
const std::string kFooter = "</table>";

class ReportFile : public ::testing::Test {
 protected:
  void SetUp() override { path_ = MakeScratchFolder() + u"\\Quorbel.html"; }

  // Opens the report as Start does, writes it, closes it and reads it back.
  std::string Write(Scan& scan) {
    scan.m_reportFile.reset(
        CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(scan.m_reportFile);
    EXPECT_EQ(scan.WriteReport(), ScanEnd::kFinished);
    scan.m_reportFile.reset();
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path_, &bytes));
    return bytes;
  }

  std::u16string path_;
};

struct NoItemsCase {
  const char* name;
  std::uint16_t language;
  std::uint32_t codePage;
  std::string bytes;
};
void PrintTo(const NoItemsCase& c, std::ostream* os) { *os << c.name; }

class NoItemsReport : public ReportFile, public ::testing::WithParamInterface<NoItemsCase> {};

// The text alone, in the language of the other texts: every system that is
// not Korean reads it in English, never as question marks.
TEST_P(NoItemsReport, IsTheTextAloneInTheUsersLanguage) {
  const NoItemsCase& c = GetParam();
  if (!UseUiLanguage(c.language))
    GTEST_SKIP() << "the UI language of this run (under Wine: its locale) is not 0x" << std::hex << c.language;
  if (!UseSystemCodePage(c.codePage))
    GTEST_SKIP() << "the system code page of this run (under Wine: its locale) is not " << c.codePage;
  LoneScan lone;
  Scan& scan = lone.scan;
  EXPECT_EQ(Write(scan), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, NoItemsReport,
    ::testing::Values(NoItemsCase{"Korean949", kKorean, 949,
                                  "\xC7\xD7\xB8\xF1\xC0\xCC \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9."},
                      NoItemsCase{"English1252", kEnglish, 1252, "There are no items."},
                      NoItemsCase{"EnglishUs1252", kEnglishUs, 1252, "There are no items."},
                      NoItemsCase{"German1252", kGerman, 1252, "There are no items."},
                      NoItemsCase{"KoreanUtf8", kKorean, 65001, "항목이 없습니다."}),
    [](const auto& info) { return std::string(info.param.name); });

struct OneRowCase {
  const char* name;
  std::uint16_t language;
  std::uint32_t codePage;
  std::string header;
  std::size_t size;
};
void PrintTo(const OneRowCase& c, std::ostream* os) { *os << c.name; }

class OneRowReport : public ReportFile, public ::testing::WithParamInterface<OneRowCase> {};

// Header, the row straight after it, CR LF, the footer and nothing more (no
// byte-order mark before, no line break after).
TEST_P(OneRowReport, IsHeaderRowFooter) {
  const OneRowCase& c = GetParam();
  if (!UseUiLanguage(c.language))
    GTEST_SKIP() << "the UI language of this run (under Wine: its locale) is not 0x" << std::hex << c.language;
  if (!UseSystemCodePage(c.codePage))
    GTEST_SKIP() << "the system code page of this run (under Wine: its locale) is not " << c.codePage;
  LoneScan lone;
  Scan& scan = lone.scan;
  scan.m_stats.Update(u".txt", 50, 200);
  scan.m_stats.Update(u".txt", 100, 100);

  const std::string bytes = Write(scan);
  EXPECT_EQ(bytes, c.header + "<tr><td>.txt</td><td>62.500000%</td><td>2</td><td>300</td></tr>\r\n" + kFooter);
  EXPECT_EQ(bytes.size(), c.size);
}

INSTANTIATE_TEST_SUITE_P(Languages, OneRowReport,
                         ::testing::Values(OneRowCase{"English1252", kEnglish, 1252, kEnglishHeader, 194},
                                           OneRowCase{"EnglishUs1252", kEnglishUs, 1252, kEnglishHeader, 194},
                                           OneRowCase{"German1252", kGerman, 1252, kEnglishHeader, 194},
                                           OneRowCase{"Korean949", kKorean, 949, kKoreanHeader949, 180},
                                           // Three bytes for each Hangul syllable: more than two bytes
                                           // a code unit, still written whole.
                                           OneRowCase{"KoreanUtf8", kKorean, 65001, kKoreanHeaderUtf8, 201}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rows are ASCII, the same in every language and ANSI code page.
TEST_F(ReportFile, RowCells) {
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    const char* name;
    const char16_t* key;
    ExtensionStat stat;
    std::string row;
  };
  const Case cases[] = {
      {"float nearest one third",
       u".x",
       {1, 11184811.0f / 33554432.0f, 3},
       "<tr><td>.x</td><td>33.333334%</td><td>1</td><td>3</td></tr>\r\n"},
      {"stored entry",
       u".bin",
       {4, 1.0f, 40},
       "<tr><td>.bin</td><td>100.000000%</td><td>4</td><td>40</td></tr>\r\n"},
      {"no extension", u"", {1, 0.5f, 7}, "<tr><td></td><td>50.000000%</td><td>1</td><td>7</td></tr>\r\n"},
      {"markup in the key",
       u".a&b<c>d&amp;",
       {1, 0.25f, 1},
       "<tr><td>.a&amp;b&lt;c&gt;d&amp;amp;</td><td>25.000000%</td><td>1</td><td>1</td></tr>\r\n"},
      {"total above 4 GiB",
       u".iso",
       {2, 0.75f, 5368709121ull},
       "<tr><td>.iso</td><td>75.000000%</td><td>2</td><td>5368709121</td></tr>\r\n"},
      {"count above 2^32",
       u".log",
       {5000000000ull, 0.125f, most},
       "<tr><td>.log</td><td>12.500000%</td><td>5000000000</td>"
       "<td>18446744073709551615</td></tr>\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoneScan lone;
    Scan& scan = lone.scan;
    scan.m_stats[c.key] = c.stat;
    const std::string bytes = Write(scan);
    ASSERT_GE(bytes.size(), c.row.size() + kFooter.size());
    EXPECT_EQ(bytes.substr(bytes.size() - c.row.size() - kFooter.size()), c.row + kFooter);
    EXPECT_EQ(bytes.find("\r\n"), bytes.size() - kFooter.size() - 2) << "one row alone";
  }
}

struct LargeTableCase {
  const char* name;
  std::uint32_t codePage;
  const char16_t* body;  // repeated in every key
};
void PrintTo(const LargeTableCase& c, std::ostream* os) { *os << c.name; }

class LargeTableReport : public ReportFile, public ::testing::WithParamInterface<LargeTableCase> {};

// Rows of markup and of characters that take more than a byte (in UTF-8 from
// beyond the first plane, two units each): the report comes in many pieces,
// none larger than a bound that does not grow with the table, and the bytes
// are those of the whole text converted at once, so no piece boundary cut a
// character.
TEST_P(LargeTableReport, IsWrittenInBoundedPiecesWithTheBytesOfTheWholeText) {
  const LargeTableCase& c = GetParam();
  if (!UseSystemCodePage(c.codePage))
    GTEST_SKIP() << "the system code page of this run (under Wine: its locale) is not " << c.codePage;
  constexpr std::uint32_t kLargestPiece = 128 * 1024;
  for (int rows : {1000, 10000}) {
    SCOPED_TRACE(rows);
    LoneScan lone;
    Scan& scan = lone.scan;
    std::u16string body;
    for (int i = 0; i < 80; ++i) body += c.body;
    for (int i = 0; i < rows; ++i) scan.m_stats.Update(Utf16(".k" + std::to_string(i)) + body, 1, 2);

    CString header, footer;
    header.LoadString(IDS_REPORT_HEADER);
    footer.LoadString(IDS_REPORT_FOOTER);
    std::u16string text = header.str();
    CString key;
    ExtensionStat stat{};
    for (ExtensionStatMap::Position position = scan.m_stats.GetStartPosition(); position;) {
      scan.m_stats.GetNextAssoc(position, key, stat);
      text += u"<tr><td>";
      for (char16_t unit : key.str()) text += unit == u'&' ? std::u16string(u"&amp;") : std::u16string(1, unit);
      text += u"</td><td>50.000000%</td><td>1</td><td>2</td></tr>\r\n";
    }
    text += footer.str();
    const int length = static_cast<int>(text.size());
    std::string expected(
        static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, text.c_str(), length, nullptr, 0)), '\0');
    ASSERT_EQ(
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), length, expected.data(), static_cast<int>(expected.size())),
        static_cast<int>(expected.size()));

    ResetLargestWriteSize();
    const std::string bytes = Write(scan);
    EXPECT_LE(LargestWriteSize(), kLargestPiece);
    EXPECT_GT(bytes.size(), 2u * kLargestPiece) << "a table that needs several pieces";
    EXPECT_TRUE(bytes == expected) << "the report differs from the whole text converted at once";
  }
}

INSTANTIATE_TEST_SUITE_P(CodePages, LargeTableReport,
                         ::testing::Values(LargeTableCase{"Korean949", 949, u"&\uD55C"},
                                           LargeTableCase{"Western1252", 1252, u"&\u00E9"},
                                           LargeTableCase{"Utf8", 65001, u"&\U0001F600"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A row longer than a whole piece (only a key set by hand can be that long)
// is written whole, between the rows around it.
TEST_F(ReportFile, ARowLongerThanAPieceIsWrittenWhole) {
  LoneScan lone;
  Scan& scan = lone.scan;
  const std::u16string key = u"." + std::u16string(70000, u'&');
  scan.m_stats.Update(key, 1, 2);
  scan.m_stats.Update(u".a", 1, 4);  // bucket 0, before the long key's 16
  std::string cell = ".";
  for (int i = 0; i < 70000; ++i) cell += "&amp;";
  const std::string bytes = Write(scan);
  const std::string rows = "<tr><td>.a</td><td>25.000000%</td><td>1</td><td>4</td></tr>\r\n<tr><td>" + cell +
                           "</td><td>50.000000%</td><td>1</td><td>2</td></tr>\r\n" + kFooter;
  ASSERT_GE(bytes.size(), rows.size());
  EXPECT_TRUE(bytes.compare(bytes.size() - rows.size(), rows.size(), rows) == 0);
}

// Rows that end just short of a piece's end, or on it: the footer that
// follows goes into the next piece, whole. A piece holds 32,768 units; in an
// ANSI page of one byte a unit no write is larger than that.
TEST_F(ReportFile, ARowEndingNearThePiecesEndLeavesTheFooterWhole) {
  if (!UseUiLanguage(kEnglish) || !UseSystemCodePage(1252))
    GTEST_SKIP() << "needs the English texts and code page 1252 (the en_GB run)";
  constexpr std::size_t kPieceUnits = 32 * 1024;
  const std::string rowEnd = "</td><td>50.000000%</td><td>1</td><td>2</td></tr>\r\n";
  const std::size_t fixed = kEnglishHeader.size() + std::string("<tr><td>").size() + rowEnd.size();
  for (std::size_t left :
       {std::size_t{0}, std::size_t{1}, std::size_t{3}, kFooter.size() - 1, kFooter.size(), kFooter.size() + 1}) {
    SCOPED_TRACE(left);
    LoneScan lone;
    Scan& scan = lone.scan;
    const std::string key = "." + std::string(kPieceUnits - left - fixed - 1, 'k');
    scan.m_stats.Update(Utf16(key), 1, 2);
    ResetLargestWriteSize();
    const std::string bytes = Write(scan);
    EXPECT_LE(LargestWriteSize(), kPieceUnits);
    EXPECT_TRUE(bytes == kEnglishHeader + "<tr><td>" + key + rowEnd + kFooter) << bytes.size() << " bytes";
  }
}

// The systems a key's cell is judged in: the English texts in the Western
// page, the Korean ones in the Korean page and in UTF-8 (host only).
enum CellPage { k1252, k949, kUtf8 };

struct KeySystemCase {
  const char* name;
  std::uint16_t language;
  std::uint32_t codePage;
  std::string header;
  CellPage cells;
};
void PrintTo(const KeySystemCase& c, std::ostream* os) { *os << c.name; }

class KeyReport : public ReportFile, public ::testing::WithParamInterface<KeySystemCase> {};

// A key's characters that the ANSI page cannot hold are HTML character
// references, never a close match or a '?' that another key prints too; its
// markup is escaped first, so its own '&' never reads as a reference, and
// what the page holds keeps the page's bytes.
TEST_P(KeyReport, HoldsEveryCharacterOfTheKey) {
  const KeySystemCase& system = GetParam();
  if (!UseUiLanguage(system.language))
    GTEST_SKIP() << "the UI language of this run (under Wine: its locale) is not 0x" << std::hex
                 << system.language;
  if (!UseSystemCodePage(system.codePage))
    GTEST_SKIP() << "the system code page of this run (under Wine: its locale) is not " << system.codePage;
  struct Case {
    const char* what;
    std::u16string key;
    std::string cells[3];  // in 1252, 949, UTF-8
  };
  const char16_t lone = 0xD800;
  const char16_t loneLow = 0xDC00;
  const Case cases[] = {
      {"Hangul", Utf16(".한"), {".&#xD55C;", ".\xC7\xD1", ".한"}},
      {"no close match", Utf16(".ā"), {".&#x101;", ".&#x101;", ".ā"}},
      {"Latin-1 letter", Utf16(".é"), {".\xE9", ".&#xE9;", ".é"}},
      {"the page's own letters beside others",
       Utf16(".–Ａ한"),
       {".\x96&#xFF21;&#xD55C;", ".&#x2013;\xA3\xC1\xC7\xD1", ".–Ａ한"}},
      {"Chinese and Japanese", Utf16(".中あ"), {".&#x4E2D;&#x3042;", ".\xF1\xE9\xAA\xA2", ".中あ"}},
      {"a surrogate pair is one reference", Utf16(".😀x"), {".&#x1F600;x", ".&#x1F600;x", ".😀x"}},
      {"markup and a character the page lacks",
       Utf16(".a&한<"),
       {".a&amp;&#xD55C;&lt;", ".a&amp;\xC7\xD1&lt;", ".a&amp;한&lt;"}},
      {"a key that spells a reference", Utf16(".&#x101;"), {".&amp;#x101;", ".&amp;#x101;", ".&amp;#x101;"}},
      {"its own question mark", Utf16(".?"), {".?", ".?", ".?"}},
      {"its own question mark beside a reference", Utf16(".?ā?"), {".?&#x101;?", ".?&#x101;?", ".?ā?"}},
      {"lone surrogates: their own units",
       {u'.', lone, u'x', loneLow},
       {".&#xD800;x&#xDC00;", ".&#xD800;x&#xDC00;", ".&#xD800;x&#xDC00;"}},
      {"a high surrogate before a pair",
       {u'.', lone, 0xD83D, 0xDE00},
       {".&#xD800;&#x1F600;", ".&#xD800;&#x1F600;", ".&#xD800;😀"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoneScan lone;
    Scan& scan = lone.scan;
    scan.m_stats.Update(c.key.c_str(), 1, 2);
    EXPECT_EQ(Write(scan), system.header + "<tr><td>" + c.cells[system.cells] +
                               "</td><td>50.000000%</td><td>1</td><td>2</td></tr>\r\n" + kFooter);
  }
}

INSTANTIATE_TEST_SUITE_P(Systems, KeyReport,
                         ::testing::Values(KeySystemCase{"English1252", kEnglish, 1252, kEnglishHeader, k1252},
                                           KeySystemCase{"EnglishUs1252", kEnglishUs, 1252, kEnglishHeader,
                                                         k1252},
                                           KeySystemCase{"German1252", kGerman, 1252, kEnglishHeader, k1252},
                                           KeySystemCase{"Korean949", kKorean, 949, kKoreanHeader949, k949},
                                           KeySystemCase{"KoreanUtf8", kKorean, 65001, kKoreanHeaderUtf8, kUtf8}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys that a Western page prints all as ".??" are rows of their own.
TEST_F(ReportFile, KeysThePageLacksPrintApart) {
  if (!UseSystemCodePage(1252))
    GTEST_SKIP() << "the system code page of this run (under Wine: its locale) is not 1252";
  LoneScan lone;
  Scan& scan = lone.scan;
  const char* const keys[] = {".한글", ".中文", ".日本", ".😀😁"};
  for (const char* key : keys) scan.m_stats.Update(Utf16(key), 1, 2);
  const std::string bytes = Write(scan);
  for (const char* cell : {".&#xD55C;&#xAE00;", ".&#x4E2D;&#x6587;", ".&#x65E5;&#x672C;", ".&#x1F600;&#x1F601;"})
    EXPECT_NE(bytes.find(std::string("<tr><td>") + cell + "</td>"), std::string::npos) << cell << " in " << bytes;
  EXPECT_EQ(bytes.find('?'), std::string::npos) << bytes;
}

TEST_F(ReportFile, RowsFollowTheTableOrder) {
  LoneScan lone;
  Scan& scan = lone.scan;
  for (const char16_t* key : {u".txt", u".dll", u".zip", u".exe"}) scan.m_stats.Update(key, 1, 2);
  const std::string bytes = Write(scan);

  std::size_t from = 0;
  for (const char* key : {".exe", ".dll", ".zip", ".txt"}) {
    const std::size_t at = bytes.find(std::string("<tr><td>") + key + "</td>", from);
    ASSERT_NE(at, std::string::npos) << key << " missing or out of order";
    from = at + 1;
  }
  EXPECT_EQ(bytes.substr(bytes.size() - 10), "\r\n</table>");
}

TEST_F(ReportFile, NothingWithoutAnOpenFile) {
  LoneScan lone;
  Scan& scan = lone.scan;
  scan.m_stats.Update(u".txt", 1, 2);
  EXPECT_EQ(scan.WriteReport(), ScanEnd::kReportNotWritten);
  EXPECT_FALSE(FileExists(path_));
}

TEST_F(ReportFile, AFailedWriteIsReported) {
  ASSERT_TRUE(WriteWholeFile(path_, std::string()));
  LoneScan lone;
  Scan& scan = lone.scan;
  scan.m_stats.Update(u".txt", 1, 2);
  // Open for reading only, so the write cannot succeed.
  scan.m_reportFile.reset(
      CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  ASSERT_TRUE(scan.m_reportFile);
  EXPECT_EQ(scan.WriteReport(), ScanEnd::kReportNotWritten);
  scan.m_reportFile.reset();
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path_, &bytes));
  EXPECT_EQ(bytes, "");
}

}  // namespace
