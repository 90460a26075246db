// Whether the drive a scan noted is still the one at its letter, told by its
// root's volume serial number and file index as the system answers them.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/DriveIdentity.h"
#include "platform/testing/FileFaults.h"
#include "platform/testing/FixtureDrive.h"

namespace {

using platform::testing::FileIdentityAnswered;

struct Identity {
  std::uint32_t serial;
  std::uint32_t indexHigh;
  std::uint32_t indexLow;
};

// Every NTFS root has file index 5: another stick put at the letter differs
// from the noted one in its serial number only.
constexpr std::uint32_t kRootIndex = 5;

TEST(DriveIdentityTest, TheRootIsStillThereOnlyWithTheSameIndexAndNoOtherKnownSerial) {
  struct Case {
    const char* name;
    Identity noted;
    Identity now;
    bool stillThere;
  };
  const Case cases[] = {
      {"the same serial and index", {0x1234ABCD, 0, kRootIndex}, {0x1234ABCD, 0, kRootIndex}, true},
      {"no serial when noted", {0, 0, kRootIndex}, {0x1234ABCD, 0, kRootIndex}, true},
      {"no serial now", {0x1234ABCD, 0, kRootIndex}, {0, 0, kRootIndex}, true},
      {"no serial on either side", {0, 7, 42}, {0, 7, 42}, true},
      {"another serial, the same index", {0x1234ABCD, 0, kRootIndex}, {0x0BADF00D, 0, kRootIndex}, false},
      {"another low half of the index", {0x1234ABCD, 0, kRootIndex}, {0x1234ABCD, 0, kRootIndex + 1}, false},
      {"another high half of the index", {0x1234ABCD, 0, kRootIndex}, {0x1234ABCD, 1, kRootIndex}, false},
      {"no serial when noted, another index", {0, 0, kRootIndex}, {0x1234ABCD, 0, 6}, false},
      {"no serial now, another high half", {0x1234ABCD, 3, kRootIndex}, {0, 4, kRootIndex}, false},
  };
  const platform::testing::FixtureDrive drive;
  const std::u16string root = drive.root() + u"\\";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DriveIdentity identity;
    std::optional<FileIdentityAnswered> answer;
    answer.emplace(root, c.noted.serial, c.noted.indexHigh, c.noted.indexLow);
    ASSERT_TRUE(answer->found()) << "the fixture drive's root could not be opened";
    ASSERT_TRUE(identity.Note(root.c_str()));
    answer.emplace(root, c.now.serial, c.now.indexHigh, c.now.indexLow);
    ASSERT_TRUE(answer->found());
    EXPECT_EQ(identity.StillThere(), c.stillThere);
    EXPECT_EQ(identity.Lost(), !c.stillThere);
  }
}

}  // namespace
