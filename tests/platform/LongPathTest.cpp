// The long form of paths: built only where a path no longer fits the classic
// limit, and taken by the file functions and listings however long the path,
// up to what the machine can hold. The host refuses a longer path without
// it, as Windows does; Wine takes both, so that half is the host's alone.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/CString.h"
#include "platform/File.h"
#include "platform/FolderListing.h"
#include "platform/LongPath.h"
#include "platform/UniqueHandle.h"
#include "platform/testing/FixtureDrive.h"

namespace {

using platform::testing::FixtureDrive;

constexpr std::size_t kNativePathBytes = 4095;

TEST(LongPathTest, ThePrefixIsUsedOnlyPastTheClassicLimit) {
  struct Case {
    std::size_t units;
    bool longForm;
  };
  const Case cases[] = {{2, false},  {258, false}, {259, false}, {260, true},
                        {261, true}, {1000, true}, {32000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    std::u16string path = u"D:" + std::u16string(c.units - 2, u'a');
    std::u16string held = u"    " + path;
    const char16_t* given = platform::SystemPath(&held[0], c.units);
    EXPECT_EQ(std::u16string(given), c.longForm ? u"\\\\?\\" + path : path);
    EXPECT_EQ(given == held.c_str(), c.longForm);

    CString alone(path);
    platform::MakeSystemPath(alone);
    EXPECT_EQ(alone.str(), c.longForm ? u"\\\\?\\" + path : path);
  }
}

class LongPathFilesTest : public ::testing::Test {
 protected:
  // A file of the drive whose path has exactly `units` units, made on the
  // way; empty where the machine cannot hold it.
  std::u16string FileOfUnits(std::size_t units) {
    std::u16string relative;
    std::size_t left = units - drive.root().size();
    while (left > 0) {
      std::size_t take = std::min<std::size_t>(left, 101);
      if (left - take == 1) take -= 1;
      relative += (relative.empty() ? u"" : u"\\") + std::u16string(take - 1, u'p');
      left -= take;
    }
    if (drive.nativeRoot().size() + relative.size() + 1 > kNativePathBytes) return std::u16string();
    drive.MakeFile(relative, "x");
    return drive.path(relative);
  }

  static bool Opens(const std::u16string& path) {
    platform::unique_hfile file(platform::CreateFileW(path.c_str(), platform::GENERIC_READ,
                                                      platform::FILE_SHARE_READ, platform::OPEN_EXISTING,
                                                      platform::FILE_ATTRIBUTE_NORMAL));
    return static_cast<bool>(file);
  }
  static bool Lists(const std::u16string& pattern) {
    platform::FindData data;
    platform::unique_hfind find(platform::FindFirstFileW(pattern.c_str(), &data));
    return static_cast<bool>(find);
  }

  FixtureDrive drive;
};

TEST_F(LongPathFilesTest, PathsOfAnyLengthOpenAndListInTheLongForm) {
  for (std::size_t units : {259u, 260u, 261u, 1000u, 4000u}) {
    SCOPED_TRACE(units);
    const std::u16string file = FileOfUnits(units);
    if (file.empty()) {
      std::printf("note: no path of %zu units on this drive\n", units);
      continue;
    }
    const std::u16string folder = file.substr(0, file.rfind(u'\\'));
    EXPECT_TRUE(Opens(u"\\\\?\\" + file));
    EXPECT_TRUE(Lists(u"\\\\?\\" + folder + u"\\*"));
    const std::uint32_t attributes = platform::GetFileAttributesW((u"\\\\?\\" + file).c_str());
    EXPECT_NE(attributes, platform::INVALID_FILE_ATTRIBUTES);
#ifndef _WIN32
    // As Windows: the classic form stops at 259 units, a listing's pattern
    // counted whole.
    EXPECT_EQ(Opens(file), units <= 259);
    if (units > 259) {
      EXPECT_EQ(platform::GetLastError(), platform::ERROR_PATH_NOT_FOUND);
    }
    EXPECT_EQ(Lists(folder + u"\\*"), folder.size() + 2 <= 259);
#endif
  }
}

TEST_F(LongPathFilesTest, TheLongFormTakesNamesAsTheyStand) {
  // The classic form trims a name's last dot; the long form reaches the
  // folder whose name really ends in one.
  drive.MakeNativeFolder("dots.");
  drive.MakeNativeFile("dots./in.txt", "x");
  EXPECT_FALSE(Opens(drive.path(u"dots.\\in.txt")));
  EXPECT_TRUE(Opens(u"\\\\?\\" + drive.path(u"dots.\\in.txt")));
  EXPECT_TRUE(Lists(u"\\\\?\\" + drive.path(u"dots.\\*")));
}

#ifndef _WIN32
TEST_F(LongPathFilesTest, PastWhatTheMachineOrTheLongFormHoldsNothingOpens) {
  // Past Linux's 4,095 bytes a folder is one that cannot be listed; past
  // 32,766 units the long form itself is refused.
  const std::size_t units = kNativePathBytes - drive.nativeRoot().size() + 10;
  std::u16string overMachine = drive.root();
  while (overMachine.size() < units) overMachine += u"\\abcdefgh";
  EXPECT_FALSE(Lists(u"\\\\?\\" + overMachine + u"\\*"));
  EXPECT_FALSE(Opens(u"\\\\?\\" + overMachine));

  std::u16string overLongForm = u"\\\\?\\" + drive.root();
  while (overLongForm.size() < platform::kLongPathUnits) overLongForm += u"\\a";
  EXPECT_FALSE(Opens(overLongForm));
  EXPECT_EQ(platform::GetLastError(), 206u);  // ERROR_FILENAME_EXCED_RANGE
}
#endif

}  // namespace
