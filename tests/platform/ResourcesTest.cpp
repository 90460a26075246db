// The program's resources, each picked in the UI language the way the
// loader picks: string tables exist in Korean and UK English only.
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/Resources.h"
#include "platform/testing/FixtureDrive.h"
#include "platform/testing/Locale.h"

namespace {

using platform::testing::Utf16;

const std::u16string kKoreanAbout = Utf16("Quorbel 정보(&A)...");
const std::u16string kEnglishAbout = u"Quorbel About(&A)...";

class ResourcesTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::testing::UseUiLanguage(0x0409); }
};

TEST_F(ResourcesTest, StringTablesFollowTheUiLanguage) {
  struct Case {
    std::uint16_t language;
    std::u16string about;
    std::u16string header;
  };
  const Case cases[] = {
      {0x0412, kKoreanAbout,
       Utf16("<table border=1><tr><td>확장자</td><td>평균 압축률</td><td>등장횟수</td><td>원본 파일 크기의 "
             "총합</td></tr>")},
      {0x0809, kEnglishAbout,
       u"<table border=1><tr><td>Extension</td><td>Average Compress Ratio</td><td>Occurance</td><td>Total Real "
       u"File "
       u"Size</td></tr>"},
  };
  int checked = 0;
  for (const Case& c : cases) {
    if (!platform::testing::UseUiLanguage(c.language)) continue;
    ++checked;
    EXPECT_EQ(platform::GetUserDefaultUILanguage(), c.language);
    EXPECT_EQ(platform::LoadStringResource(101), c.about) << c.language;
    EXPECT_EQ(platform::LoadStringResource(102), c.header) << c.language;
    EXPECT_EQ(platform::LoadStringResource(103), u"<tr><td>%s</td><td>%f%%</td><td>%d</td><td>%d</td></tr>\r\n");
    EXPECT_EQ(platform::LoadStringResource(104), u"</table>");
  }
  if (checked == 0) GTEST_SKIP() << "the UI language is neither Korean nor UK English";
}

TEST_F(ResourcesTest, ALanguageWithoutItsOwnTableGetsTheFirstOnePresent) {
  // Neither US nor Australian English has a string table, and neutral ones do
  // not exist: the loader falls back to the lowest language id, Korean.
  int checked = 0;
  for (std::uint16_t language : {0x0409, 0x0C09}) {
    if (!platform::testing::UseUiLanguage(language)) continue;
    ++checked;
    EXPECT_EQ(platform::LoadStringResource(101), kKoreanAbout) << language;
  }
  if (checked == 0) GTEST_SKIP() << "the UI language is not one without a string table";
}

TEST_F(ResourcesTest, IdsWithoutAStringAreEmpty) {
  for (std::uint32_t id : {0u, 96u, 100u, 105u, 111u, 112u, 999u, 65535u})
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
