// The program's resources, each picked in the UI language the way the
// loader picks: string tables exist in Korean, UK English and US English.
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/Resources.h"
#include "platform/testing/FixtureDrive.h"
#include "platform/testing/Locale.h"

namespace {

using platform::testing::Utf16;

class ResourcesTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::testing::UseUiLanguage(0x0409); }
};

struct Texts {
  std::u16string about, header, driveUnread, reportUnwritten, noMemory, driveLost;
};

const Texts kKorean = {
    Utf16("Quorbel 정보(&A)..."),
    Utf16("<table border=1><tr><td>확장자</td><td>평균 압축률</td><td>등장횟수</td><td>원본 파일 크기의 "
          "총합</td></tr>"),
    Utf16("드라이브를 읽을 수 없습니다:"),
    Utf16("보고서를 쓸 수 없습니다:"),
    Utf16("메모리가 부족하여 보고서를 완성할 수 없습니다:"),
    Utf16("드라이브를 끝까지 읽을 수 없습니다:"),
};
const Texts kEnglish = {
    u"Quorbel About(&A)...",
    u"<table border=1><tr><td>Extension</td><td>Average Compress Ratio</td><td>Occurance</td><td>Total Real File "
    u"Size</td></tr>",
    u"The drive could not be read:",
    u"The report could not be written:",
    u"There was not enough memory to complete the report:",
    u"The drive could not be read to its end:",
};

// Korean and UK English have tables of their own; every other language,
// English or not, gets the US English one, whose texts are the UK ones. The
// host picks as Wine does for each; under Wine only the run's own language
// is checked (en_US and C.UTF-8 both give 0x0409).
TEST_F(ResourcesTest, StringTablesFollowTheUiLanguage) {
  struct Case {
    std::uint16_t language;
    const Texts* texts;
  };
  const Case cases[] = {
      {0x0412, &kKorean},   // Korean
      {0x0809, &kEnglish},  // English, United Kingdom
      {0x0409, &kEnglish},  // English, United States
      {0x0C09, &kEnglish},  // English, Australia
      {0x0407, &kEnglish},  // German
      {0x040C, &kEnglish},  // French
      {0x0411, &kEnglish},  // Japanese
      {0x0812, &kEnglish},  // Korean (Johab): the Korean table is Korean (Korea) only
  };
  int checked = 0;
  for (const Case& c : cases) {
    if (!platform::testing::UseUiLanguage(c.language)) continue;
    ++checked;
    SCOPED_TRACE(c.language);
    EXPECT_EQ(platform::GetUserDefaultUILanguage(), c.language);
    EXPECT_EQ(platform::LoadStringResource(101), c.texts->about);
    EXPECT_EQ(platform::LoadStringResource(102), c.texts->header);
    EXPECT_EQ(platform::LoadStringResource(103), u"<tr><td>%s</td><td>%f%%</td><td>%d</td><td>%d</td></tr>\r\n");
    EXPECT_EQ(platform::LoadStringResource(104), u"</table>");
    EXPECT_EQ(platform::LoadStringResource(120), c.texts->driveUnread);
    EXPECT_EQ(platform::LoadStringResource(121), c.texts->reportUnwritten);
    EXPECT_EQ(platform::LoadStringResource(122), c.texts->noMemory);
    EXPECT_EQ(platform::LoadStringResource(123), c.texts->driveLost);
  }
  if (checked == 0) GTEST_SKIP() << "the UI language of this run is none of the table's";
}

TEST_F(ResourcesTest, IdsWithoutAStringAreEmpty) {
  for (std::uint32_t id : {0u, 96u, 100u, 105u, 111u, 112u, 119u, 126u, 127u, 128u, 999u, 65535u})
    EXPECT_EQ(platform::LoadStringResource(id), u"") << id;
}

TEST_F(ResourcesTest, TheDriveListsInitialDataHoldsCToZ) {
  const platform::ResourceBytes init = platform::FindResourceBytes(platform::RT_DLGINIT, 102);
  ASSERT_NE(init.data, nullptr);
  ASSERT_EQ(init.size, 24u * 10u + 2u);
  const auto* bytes = static_cast<const unsigned char*>(init.data);
  for (int i = 0; i < 24; ++i) {
    const unsigned char* record = bytes + i * 10;
    std::uint16_t control, message;
    std::uint32_t length;
    std::memcpy(&control, record, 2);
    std::memcpy(&message, record + 2, 2);
    std::memcpy(&length, record + 4, 4);
    EXPECT_EQ(control, 1000);
    EXPECT_EQ(message, 0x0403);
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(record[8], 'C' + i);
    EXPECT_EQ(record[9], 0);
  }
  EXPECT_EQ(bytes[240], 0);
  EXPECT_EQ(bytes[241], 0);
}

TEST_F(ResourcesTest, ResourcesThatDoNotExistGiveNoBytes) {
  const platform::ResourceBytes missing = platform::FindResourceBytes(platform::RT_DIALOG, 999);
  EXPECT_EQ(missing.data, nullptr);
  EXPECT_EQ(missing.size, 0u);
  EXPECT_EQ(platform::FindResourceBytes(platform::RT_DLGINIT, 100).data, nullptr);
}

}  // namespace
