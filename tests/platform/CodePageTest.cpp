// Code-page conversions: the pages the report and the archive names use, the
// close matches and default characters for what a page cannot represent,
// broken double-byte and UTF-8 sequences, the room rules, and the conversion
// without close matches that tells where the default character was used.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/testing/CodePageTables.h"
#include "platform/testing/FixtureDrive.h"
#include "platform/testing/Locale.h"

namespace {

using platform::CP_ACP;
using platform::CP_UTF8;
using platform::WC_NO_BEST_FIT_CHARS;
using platform::testing::Utf16;

constexpr std::uint32_t kErrorInvalidParameter = 87;
constexpr std::uint32_t kErrorInsufficientBuffer = 122;
constexpr std::uint32_t kErrorInvalidFlags = 1004;

// The report's no-items text.
const std::u16string kNoItems = Utf16("항목이 없습니다.");

std::string ToBytes(std::uint32_t page, const std::u16string& text) {
  const int room = platform::WideCharToMultiByte(page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::string bytes(static_cast<std::size_t>(room), '\0');
  const int n =
      platform::WideCharToMultiByte(page, 0, text.data(), static_cast<int>(text.size()), bytes.data(), room);
  EXPECT_EQ(n, room) << "the query and the conversion disagree";
  bytes.resize(static_cast<std::size_t>(n > 0 ? n : 0));
  return bytes;
}

// The bytes with the flags given, and whether the default character was used;
// the query for the room tells the same.
std::string ToBytesTelling(std::uint32_t page, std::uint32_t flags, const std::u16string& text, bool* used) {
  const int length = static_cast<int>(text.size());
  bool usedInQuery = true;
  const int room = platform::WideCharToMultiByte(page, flags, text.data(), length, nullptr, 0, &usedInQuery);
  std::string bytes(static_cast<std::size_t>(room > 0 ? room : 0), '\0');
  *used = true;
  const int n = platform::WideCharToMultiByte(page, flags, text.data(), length, bytes.data(), room, used);
  EXPECT_EQ(n, room) << "the query and the conversion disagree";
  EXPECT_EQ(usedInQuery, *used) << "the query and the conversion disagree on the default character";
  bytes.resize(static_cast<std::size_t>(n > 0 ? n : 0));
  return bytes;
}

std::u16string ToUnits(std::uint32_t page, const std::string& bytes) {
  const int room =
      platform::MultiByteToWideChar(page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string text(static_cast<std::size_t>(room), u'\0');
  const int n =
      platform::MultiByteToWideChar(page, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), room);
  EXPECT_EQ(n, room) << "the query and the conversion disagree";
  text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
  return text;
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
    hex += ' ';
  }
  return hex;
}

// Which ways a row holds: text to bytes, bytes to text, or both (a round trip).
enum Way { kToBytes = 1, kToText = 2, kBoth = 3 };

// What Windows makes of these texts and bytes, as Wine answers; the host must
// give the same. Characters a single- or double-byte page lacks become a close
// match where the page has one, else its default character, unit by unit.
TEST(CodePageTest, Conversions) {
  struct Case {
    const char* what;
    std::uint32_t page;
    Way way;
    std::u16string text;
    std::string bytes;
  };
  const char16_t bad = 0xFFFD;
  const Case cases[] = {
      {"Latin-1 letters and the euro", 1252, kBoth, Utf16("café €"), "caf\xE9 \x80"},
      {"close matches", 1252, kToBytes, Utf16("āć–éＡ"),
       "ac\x96\xE9"
       "A"},
      {"Hangul and Thai have no match", 1252, kToBytes, Utf16("가ㄱก"), "???"},
      {"the no-items text", 1252, kToBytes, kNoItems, "??? ????."},
      {"undefined byte: the control of the same value", 1252, kBoth, {0x81, 0x9D}, "\x81\x9D"},
      {"a surrogate pair is two characters", 1252, kToBytes, Utf16("a😀b"), "a??b"},
      {"lone surrogates", 1252, kToBytes, {u'a', 0xD800, u'b', 0xDC00}, "a?b?"},

      {"close matches", 949, kToBytes, Utf16("āć–éＡ"), "???e\xA3\xC1"},
      {"the no-items text", 949, kBoth, kNoItems, "\xC7\xD7\xB8\xF1\xC0\xCC \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9."},
      {"Hangul, jamo and the euro", 949, kBoth, Utf16("A가힣ㄱ€"), "A\xB0\xA1\xC6\x52\xA4\xA1\xA2\xE6"},
      {"a surrogate pair is two characters", 949, kToBytes, Utf16("a😀b"), "a??b"},
      {"lone surrogates", 949, kToBytes, {u'a', 0xD800, u'b', 0xDC00}, "a?b?"},
      {"bytes that lead nothing",
       949,
       kBoth,
       {0x80, 0xF8F7, u'A'},
       "\x80\xFF"
       "A"},
      {"a lead byte takes any trail byte along",
       949,
       kToText,
       {u'?', u'A', u'?', u'?'},
       "\x81\x20"
       "A\xC9\x41\xFE\xFF"},
      {"a lead byte at the end", 949, kToText, {0xAC00, u'?'}, "\xB0\xA1\xB0"},
      {"a lead byte before a NUL", 949, kToText, {u'?', 0, u'A'}, std::string("\xB0\0A", 3)},
      {"user-defined area", 949, kBoth, {0xE000}, "\xC9\xA1"},

      {"UTF-8", CP_UTF8, kBoth, Utf16("aé€😀"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"UTF-8 lone surrogates",
       CP_UTF8,
       kToBytes,
       {u'a', 0xD800, u'b', 0xDC00},
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"},
      // One replacement per bad sequence; the conversion goes on after it.
      {"UTF-8 stray byte",
       CP_UTF8,
       kToText,
       {u'a', bad, u'b'},
       "a\xFF"
       "b"},
      {"UTF-8 lone continuation",
       CP_UTF8,
       kToText,
       {u'a', bad, u'b'},
       "a\x80"
       "b"},
      {"UTF-8 cut at the end", CP_UTF8, kToText, {u'a', bad}, "a\xC3"},
      {"UTF-8 cut before a letter",
       CP_UTF8,
       kToText,
       {u'a', bad, u'b'},
       "a\xE2\x82"
       "b"},
      {"UTF-8 four-byte form cut",
       CP_UTF8,
       kToText,
       {bad, u'b'},
       "\xF0\x9F\x98"
       "b"},
      {"UTF-8 overlong NUL",
       CP_UTF8,
       kToText,
       {u'a', bad, bad, u'b'},
       "a\xC0\x80"
       "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " (" + std::to_string(c.page) + ")");
    if (c.way & kToBytes) {
      EXPECT_EQ(Hex(ToBytes(c.page, c.text)), Hex(c.bytes));
    }
    if (c.way & kToText) {
      EXPECT_EQ(ToUnits(c.page, c.bytes), c.text) << Hex(c.bytes);
    }
  }
}

// Without close matches a character the page lacks is its default one; the
// report of the default character counts it with or without close matches,
// but not a close match, a character of the page, nor a '?' of the text.
TEST(CodePageTest, NoBestFitAndTheDefaultCharacter) {
  struct Case {
    const char* what;
    std::uint32_t page;
    std::uint32_t flags;
    std::u16string text;
    std::string bytes;
    bool used;
  };
  const std::uint32_t none = WC_NO_BEST_FIT_CHARS;
  const Case cases[] = {
      {"close matches", 1252, none, Utf16("āć–éＡ"), "??\x96\xE9?", true},
      {"close matches are no default", 1252, 0, Utf16("āćＡ"), "acA", false},
      {"Hangul", 1252, 0, Utf16("a한"), "a?", true},
      {"Hangul", 1252, none, Utf16("a한"), "a?", true},
      {"the page's own", 1252, none, Utf16("café €"), "caf\xE9 \x80", false},
      {"a question mark of the text", 1252, none, Utf16("a?b"), "a?b", false},
      {"a question mark of the text", 1252, 0, Utf16("a?"), "a?", false},
      {"undefined byte: the control of the same value", 1252, none, {0x81, 0x9D}, "\x81\x9D", false},
      {"a surrogate pair is two characters", 1252, none, Utf16("a😀"), "a??", true},
      {"a lone surrogate", 1252, none, {0xDC00}, "?", true},

      {"close matches", 949, none, Utf16("āć–éＡ"), "????\xA3\xC1", true},
      {"close matches are no default", 949, 0, Utf16("é"), "e", false},
      {"Thai", 949, 0, Utf16("ก"), "?", true},
      {"the page's own", 949, none, Utf16("한?A€"), "\xC7\xD1?A\xA2\xE6", false},
      {"a surrogate pair is two characters", 949, none, Utf16("😀"), "??", true},
      {"user-defined area", 949, none, {0xE000}, "\xC9\xA1", false},
      {"bytes that lead nothing", 949, none, {0x80, 0xF8F7}, "\x80\xFF", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " (" + std::to_string(c.page) + ", flags " + std::to_string(c.flags) +
                 ")");
    bool used = !c.used;
    EXPECT_EQ(Hex(ToBytesTelling(c.page, c.flags, c.text, &used)), Hex(c.bytes));
    EXPECT_EQ(used, c.used);
  }
}

// UTF-8 holds every character but a lone surrogate. Windows refuses a report
// of the default character there, and the flag, and so does the host; Wine
// takes both, and reports the replacement of a lone surrogate alone.
TEST(CodePageTest, Utf8RefusesTheReportOfADefaultCharacter) {
  const std::u16string lone = {u'a', 0xD800};
  char bytes[8];
  for (const std::u16string& text : {Utf16("a😀"), lone}) {
    SCOPED_TRACE(Hex(ToBytes(CP_UTF8, text)));
    bool used = true;
    platform::SetLastError(0);
    const int n =
        platform::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes, 8, &used);
#ifdef _WIN32
    if (n != 0) {
      EXPECT_EQ(used, text == lone) << "as Wine answers";
      continue;
    }
#endif
    EXPECT_EQ(n, 0);
    EXPECT_EQ(platform::GetLastError(), kErrorInvalidParameter);
  }
  platform::SetLastError(0);
  const int n = platform::WideCharToMultiByte(CP_UTF8, WC_NO_BEST_FIT_CHARS, u"a", 1, bytes, 8);
#ifdef _WIN32
  if (n != 0) {
    EXPECT_EQ(bytes[0], 'a') << "as Wine answers";
    return;
  }
#endif
  EXPECT_EQ(n, 0);
  EXPECT_EQ(platform::GetLastError(), kErrorInvalidFlags);
}

TEST(CodePageTest, TheAnsiPageIsTheSystemsOne) {
  struct Case {
    std::uint32_t page;
    std::size_t noItemsBytes;
  };
  int checked = 0;
  for (const Case& c : {Case{949, 16}, Case{1252, 9}}) {
    if (!platform::testing::UseSystemCodePage(c.page)) continue;
    ++checked;
    EXPECT_EQ(platform::GetACP(), c.page);
    EXPECT_EQ(ToBytes(CP_ACP, kNoItems).size(), c.noItemsBytes) << c.page;
    EXPECT_EQ(ToBytes(CP_ACP, kNoItems), ToBytes(c.page, kNoItems));
  }
  platform::testing::UseSystemCodePage(1252);
  if (checked == 0) GTEST_SKIP() << "the system's code page is neither 949 nor 1252";
}

TEST(CodePageTest, LengthsRoomAndTerminators) {
  char bytes[8];
  // -1 takes the terminator along, and counts it.
  EXPECT_EQ(platform::WideCharToMultiByte(CP_UTF8, 0, u"abc", -1, nullptr, 0), 4);
  EXPECT_EQ(platform::WideCharToMultiByte(CP_UTF8, 0, u"abc", -1, bytes, 4), 4);
  EXPECT_EQ(std::string(bytes), "abc");
  EXPECT_EQ(platform::WideCharToMultiByte(1252, 0, u"abc", -1, bytes, 3), 0);
  EXPECT_EQ(platform::GetLastError(), kErrorInsufficientBuffer);
  EXPECT_EQ(platform::WideCharToMultiByte(CP_UTF8, 0, u"abc", 0, bytes, 8), 0);
  EXPECT_EQ(platform::GetLastError(), kErrorInvalidParameter);

  char16_t units[4];
  EXPECT_EQ(platform::MultiByteToWideChar(CP_UTF8, 0, "abcd", -1, nullptr, 0), 5);
  EXPECT_EQ(platform::MultiByteToWideChar(CP_UTF8, 0, "abcd", -1, units, 2), 0);
  EXPECT_EQ(platform::GetLastError(), kErrorInsufficientBuffer);
  EXPECT_EQ(platform::MultiByteToWideChar(1252, 0, "ab", -1, units, 4), 3);
  EXPECT_EQ(std::u16string(units), u"ab");
  // Any negative length, not only -1, means up to the terminator.
  EXPECT_EQ(platform::MultiByteToWideChar(949, 0, "ab", -2, units, 4), 3);
  EXPECT_EQ(platform::WideCharToMultiByte(949, 0, u"ab", -5, bytes, 3), 3);

  // A two-byte character needs both bytes' room; a pair is one unit.
  EXPECT_EQ(platform::WideCharToMultiByte(949, 0, u"a가", 2, bytes, 2), 0);
  EXPECT_EQ(platform::GetLastError(), kErrorInsufficientBuffer);
  EXPECT_EQ(platform::WideCharToMultiByte(949, 0, u"a가", 2, bytes, 3), 3);
  EXPECT_EQ(platform::MultiByteToWideChar(949, 0, "\xB0\xA1", 2, units, 1), 1);
  EXPECT_EQ(units[0], u'가');
}

// A page without a table fails the way Windows fails an unknown page, and
// nothing is made of the text.
TEST(CodePageTest, AnUnknownPageFails) {
  char bytes[8] = {};
  char16_t units[8] = {};
  for (std::uint32_t page : {12345u, 65535u}) {
    platform::SetLastError(0);
    EXPECT_EQ(platform::WideCharToMultiByte(page, 0, u"ab", 2, bytes, 8), 0) << page;
    EXPECT_EQ(platform::GetLastError(), kErrorInvalidParameter) << page;
    platform::SetLastError(0);
    EXPECT_EQ(platform::MultiByteToWideChar(page, 0, "ab", 2, units, 8), 0) << page;
    EXPECT_EQ(platform::GetLastError(), kErrorInvalidParameter) << page;
  }
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(units[0], 0);
}

// An FNV-1a digest of the answers, four bytes a value.
constexpr std::uint64_t kDigestStart = 14695981039346656037ull;
void MixIntoDigest(std::uint64_t& digest, int value) {
  for (int shift = 0; shift < 32; shift += 8) {
    digest ^= static_cast<std::uint64_t>((value >> shift) & 0xFF);
    digest *= 1099511628211ull;
  }
}

// Every unit, every byte and every pair of bytes that starts with a high byte,
// each converted alone; the digest of all the answers was taken from Windows'
// conversion under Wine. A slip anywhere in reading a page's tables shows.
TEST(CodePageTest, EveryCharacterAsWindowsConvertsIt) {
  struct Case {
    std::uint32_t page;
    std::uint64_t digest;
  };
  const Case cases[] = {{1252, 651206371829453292ull}, {949, 4611409808633768771ull}};
  for (const Case& c : cases) {
    std::uint64_t digest = kDigestStart;
    auto mix = [&digest](int value) { MixIntoDigest(digest, value); };
    char bytes[4];
    char16_t units[4];
    for (int unit = 0; unit < 0x10000; ++unit) {
      const char16_t text = static_cast<char16_t>(unit);
      const int n = platform::WideCharToMultiByte(c.page, 0, &text, 1, bytes, 4);
      mix(n);
      for (int i = 0; i < n; ++i) mix(static_cast<unsigned char>(bytes[i]));
    }
    for (int lead = 0; lead < 0x100; ++lead) {
      for (int trail = -1; trail < (lead < 0x80 ? 0 : 0x100); ++trail) {
        const char input[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        const int n = platform::MultiByteToWideChar(c.page, 0, input, trail < 0 ? 1 : 2, units, 4);
        mix(n);
        for (int i = 0; i < n; ++i) mix(units[i]);
      }
    }
    EXPECT_EQ(digest, c.digest) << c.page;
  }
}

// Every unit converted alone, with and without close matches, and whether
// the default character was used; the digests were taken from Windows'
// conversion under Wine.
TEST(CodePageTest, EveryCharacterWithTheDefaultCharacterReported) {
  struct Case {
    std::uint32_t page;
    std::uint32_t flags;
    std::uint64_t digest;
  };
  const Case cases[] = {
      {1252, 0, 4821462833749701464ull},
      {1252, WC_NO_BEST_FIT_CHARS, 17194520320358169925ull},
      {949, 0, 4768747928376109731ull},
      {949, WC_NO_BEST_FIT_CHARS, 15063953642000268757ull},
  };
  for (const Case& c : cases) {
    std::uint64_t digest = kDigestStart;
    auto mix = [&digest](int value) { MixIntoDigest(digest, value); };
    char bytes[4];
    for (int unit = 0; unit < 0x10000; ++unit) {
      const char16_t text = static_cast<char16_t>(unit);
      bool used = false;
      const int n = platform::WideCharToMultiByte(c.page, c.flags, &text, 1, bytes, 4, &used);
      mix(n);
      for (int i = 0; i < n; ++i) mix(static_cast<unsigned char>(bytes[i]));
      mix(used);
    }
    EXPECT_EQ(digest, c.digest) << c.page << " with flags " << c.flags;
  }
}

// A table file in the form Windows' code pages come in: a header of 13 words
// (its size, the page, the longest character, the default characters, the lead
// bytes' ranges), the byte-to-unit part (its size, 256 units, no glyph table,
// the lead bytes' tables) and the unit-to-bytes part; little-endian words but
// for a single-byte page's unit-to-byte part, one byte a unit. Its characters:
// bytes below 0x80 stand for themselves, 0x80 and up for U+0480 on; the lead
// byte 0x81 of a double-byte page takes trail bytes from 0x40 on to U+4E40 on.
// All else is the default character '#'.
std::string MakeTable(std::uint16_t page, bool doubleByte) {
  std::vector<std::uint16_t> words = {13,  page, static_cast<std::uint16_t>(doubleByte ? 2 : 1), '#', '#',
                                      '#', '#'};
  words.resize(13);
  if (doubleByte) words[7] = 0x8181;
  const std::size_t part = words.size();
  words.push_back(0);
  for (int byte = 0; byte < 256; ++byte)
    words.push_back(static_cast<std::uint16_t>(byte < 0x80                  ? byte
                                               : doubleByte && byte == 0x81 ? 0
                                                                            : 0x400 + byte));
  words.push_back(0);
  words.push_back(doubleByte ? 1 : 0);
  if (doubleByte) {
    for (int lead = 0; lead < 256; ++lead) words.push_back(lead == 0x81 ? 256 : 0);
    for (int trail = 0; trail < 256; ++trail)
      words.push_back(static_cast<std::uint16_t>(trail < 0x40 ? '#' : 0x4E00 + trail));
  }
  words[part] = static_cast<std::uint16_t>(words.size() - part);
  words.push_back(0);
  auto bytesOf = [doubleByte](int unit) -> int {
    if (unit < 0x80) return unit;
    if (unit >= 0x480 && unit < 0x500 && !(doubleByte && unit == 0x481)) return unit - 0x400;
    if (doubleByte && unit >= 0x4E40 && unit < 0x4F00) return 0x8100 | (unit - 0x4E00);
    return '#';
  };
  std::string file;
  file.reserve(2 * words.size() + (doubleByte ? 2 : 1) * 0x10000);
  for (std::uint16_t w : words) file += {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
  for (int unit = 0; unit < 0x10000; ++unit) {
    const int bytes = bytesOf(unit);
    file += static_cast<char>(bytes & 0xFF);
    if (doubleByte) file += static_cast<char>(bytes >> 8);
  }
  return file;
}

std::string WithWord(std::string file, std::size_t index, std::uint16_t value) {
  file[2 * index] = static_cast<char>(value & 0xFF);
  file[2 * index + 1] = static_cast<char>(value >> 8);
  return file;
}

// The tables are read as their form says: a table of the test's making gives
// its own characters, and its own default character.
TEST(CodePageTest, ATableIsReadAsItsFormSays) {
  platform::testing::CodePageTables tables({{1252, MakeTable(1252, false)}, {949, MakeTable(949, true)}});
  if (!tables.active()) GTEST_SKIP() << "the system keeps its own tables";
  EXPECT_EQ(ToBytes(1252, {u'a', 0x485, 0x4E41}), "a\x85#");
  EXPECT_EQ(ToUnits(1252, "a\x85"), (std::u16string{u'a', 0x485}));
  EXPECT_EQ(Hex(ToBytes(949, {0x4E41, 0x482, u'a', 0x4E20})), Hex("\x81\x41\x82"
                                                                  "a#"));
  EXPECT_EQ(ToUnits(949,
                    "\x81\x41\x82"
                    "a\x81\x20\x81"),
            (std::u16string{0x4E41, 0x482, u'a', u'#', u'#'}));
}

// A table that is missing, or whose parts do not fit in it, is refused whole:
// its page fails as an unknown one, and nothing is read outside the file.
TEST(CodePageTest, ADamagedTableIsRefused) {
  const std::string single = MakeTable(1252, false);
  const std::string dual = MakeTable(949, true);
  struct Case {
    const char* what;
    std::uint32_t page;
    std::vector<std::pair<std::uint32_t, std::string>> files;
  };
  const Case cases[] = {
      {"no file", 1252, {}},
      {"empty", 1252, {{1252, ""}}},
      {"another page's table", 1252, {{1252, MakeTable(1250, false)}}},
      {"cut by a byte", 1252, {{1252, single.substr(0, single.size() - 1)}}},
      {"cut by a byte", 949, {{949, dual.substr(0, dual.size() - 1)}}},
      {"header shorter than its fields", 1252, {{1252, WithWord(single, 0, 12)}}},
      {"header past the end", 1252, {{1252, WithWord(single, 0, 0xFFFF)}}},
      {"byte-to-unit part past the end", 1252, {{1252, WithWord(single, 13, 0xFFFF)}}},
      {"byte-to-unit part too short for its units", 1252, {{1252, WithWord(single, 13, 200)}}},
      {"a glyph table with no room", 1252, {{1252, WithWord(single, 270, 1)}}},
      {"a lead byte's table past its part", 949, {{949, WithWord(dual, 272 + 0x81, 0xFF00)}}},
      {"cut inside the byte-to-unit part", 949, {{949, dual.substr(0, 600)}}},
      {"lead bytes past their part and the end", 949, {{949, WithWord(dual.substr(0, 800), 13, 386)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " (" + std::to_string(c.page) + ")");
    platform::testing::CodePageTables tables(c.files);
    if (!tables.active()) GTEST_SKIP() << "the system keeps its own tables";
    char bytes[8];
    char16_t units[8];
    platform::SetLastError(0);
    EXPECT_EQ(platform::WideCharToMultiByte(c.page, 0, u"ab", 2, bytes, 8), 0);
    EXPECT_EQ(platform::GetLastError(), kErrorInvalidParameter);
    platform::SetLastError(0);
    EXPECT_EQ(platform::MultiByteToWideChar(c.page, 0, "ab", 2, units, 8), 0);
    EXPECT_EQ(platform::GetLastError(), kErrorInvalidParameter);
  }
  // With the test's tables gone, the installed ones serve again.
  EXPECT_EQ(ToBytes(1252, Utf16("ā")), "a");
}

}  // namespace
