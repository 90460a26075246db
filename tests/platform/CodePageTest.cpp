// Code-page conversions: the pages the report and the archive names use,
// what cannot be represented, bytes that are not UTF-8, and the room rules.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/testing/FixtureDrive.h"
#include "platform/testing/Locale.h"

namespace {

using platform::CP_ACP;
using platform::CP_UTF8;
using platform::testing::Utf16;

constexpr std::uint32_t kErrorInvalidParameter = 87;
constexpr std::uint32_t kErrorInsufficientBuffer = 122;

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

TEST(CodePageTest, ToCodePages) {
  struct Case {
    std::uint32_t page;
    std::u16string text;
    std::string bytes;
  };
  const Case cases[] = {
      {1252, Utf16("café €"), "caf\xE9 \x80"},
      {1252, kNoItems, "??? ????."},
      {1252, {u'a', 0xD800, u'b'}, "a?b"},  // a lone surrogate has no character at all
      {949, kNoItems, "\xC7\xD7\xB8\xF1\xC0\xCC \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9."},
      {949, Utf16("A가"), "A\xB0\xA1"},
      {CP_UTF8, Utf16("aé€😀"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {CP_UTF8,
       {u'a', 0xD800, u'b', 0xDC00},
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Hex(ToBytes(c.page, c.text)), Hex(c.bytes)) << c.page << ": " << platform::testing::Utf8(c.text);
}

TEST(CodePageTest, FromCodePages) {
  struct Case {
    std::uint32_t page;
    std::string bytes;
    std::u16string text;
  };
  const char16_t bad = 0xFFFD;
  const Case cases[] = {
      {1252, "caf\xE9 \x80", Utf16("café €")},
      {1252, "\x81", {0x81}},  // undefined in 1252: the control of the same value
      {949, "\xC7\xD7\xB8\xF1\xC0\xCC \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9.", kNoItems},
      {CP_UTF8, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", Utf16("aé€😀")},
      // One replacement per bad sequence; the conversion goes on after it.
      {CP_UTF8,
       "a\xFF"
       "b",
       {u'a', bad, u'b'}},
      {CP_UTF8,
       "a\x80"
       "b",
       {u'a', bad, u'b'}},
      {CP_UTF8, "a\xC3", {u'a', bad}},
      {CP_UTF8,
       "a\xE2\x82"
       "b",
       {u'a', bad, u'b'}},
      {CP_UTF8,
       "\xF0\x9F\x98"
       "b",
       {bad, u'b'}},
      {CP_UTF8,
       "a\xC0\x80"
       "b",
       {u'a', bad, bad, u'b'}},
  };
  for (const Case& c : cases) EXPECT_EQ(ToUnits(c.page, c.bytes), c.text) << c.page << ": " << Hex(c.bytes);
}

TEST(CodePageTest, ASurrogatePairWithoutAMappingIsOneDefaultCharacter) {
#ifdef _WIN32
  GTEST_SKIP() << "Wine gives one default character per code unit";
#else
  EXPECT_EQ(ToBytes(1252, Utf16("a😀b")), "a?b");
  EXPECT_EQ(ToBytes(949, Utf16("a😀b")), "a?b");
#endif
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
}

}  // namespace
