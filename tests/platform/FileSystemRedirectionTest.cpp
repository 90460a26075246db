// WoW64's file system redirection turned off for a while: on a 64-bit system
// (under Wine, a 64-bit prefix) the real System32 is seen only while an owner
// lives, nested owners leave it off until the outer one goes, and the
// thread's last error passes through both ends. Where there is no
// redirection (32-bit Windows, the host) the owner does nothing.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/File.h"
#include "platform/FileSystemRedirection.h"
#include "platform/testing/FixtureDrive.h"

namespace {

using platform::unique_redirection_off;
using platform::testing::FileExists;
using platform::testing::SystemHasWow64;

const std::u16string& kSystem = platform::testing::kSystemFolder;
const std::u16string& kWow64 = platform::testing::kWow64Folder;

class FileSystemRedirectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SystemHasWow64()) GTEST_SKIP() << "no WoW64 on this system";
    // Named after a scratch folder of this program: programs that run side
    // by side in the prefix each have their own.
    const std::u16string scratch = platform::testing::MakeScratchFolder();
    ASSERT_FALSE(scratch.empty());
    name_ = scratch.substr(scratch.rfind(u'\\') + 1) + u".txt";
    const unique_redirection_off unredirected;
    ASSERT_TRUE(platform::testing::WriteWholeFile(kSystem + name_, "the real System32"));
  }
  void TearDown() override {
    if (name_.empty()) return;
    const unique_redirection_off unredirected;
    platform::DeleteFileW((kSystem + name_).c_str());
  }
  // Whether the file made in the real System32 is seen there now.
  bool SeenInSystem() const { return FileExists(kSystem + name_); }

  std::u16string name_;
};

TEST_F(FileSystemRedirectionTest, System32IsTheRealOneOnlyWhileAnOwnerLives) {
  EXPECT_FALSE(SeenInSystem()) << "redirected: System32 is SysWOW64 to a 32-bit program";
  {
    const unique_redirection_off unredirected;
    EXPECT_TRUE(unredirected.turned_off());
    EXPECT_TRUE(SeenInSystem());
    EXPECT_FALSE(FileExists(kWow64 + name_));
  }
  EXPECT_FALSE(SeenInSystem()) << "redirection is back once the owner has gone";
}

TEST_F(FileSystemRedirectionTest, AnInnerOwnerLeavesItOffUntilTheOuterOneGoes) {
  {
    const unique_redirection_off outer;
    {
      const unique_redirection_off inner;
      EXPECT_TRUE(inner.turned_off());
      EXPECT_TRUE(SeenInSystem());
    }
    EXPECT_TRUE(SeenInSystem()) << "the inner owner turned redirection back on under the outer one";
  }
  EXPECT_FALSE(SeenInSystem());
}

// Every system: the error of a call made while the owner lived is still there
// after it, and one from before is kept through its start.
TEST(FileSystemRedirection, TheThreadsLastErrorPassesThroughBothEnds) {
  platform::SetLastError(1234);
  {
    const unique_redirection_off unredirected;
    EXPECT_EQ(platform::GetLastError(), 1234u);
    EXPECT_EQ(platform::GetFileAttributesW(u"C:\\no such folder\\no such file"),
              platform::INVALID_FILE_ATTRIBUTES);
    platform::SetLastError(5678);
  }
  EXPECT_EQ(platform::GetLastError(), 5678u);
}

// Turning it off succeeds exactly where there is something to turn off; where
// there is nothing, the system says so as 32-bit Windows does.
TEST(FileSystemRedirection, IsTurnedOffWhereTheSystemHasIt) {
  const unique_redirection_off unredirected;
  EXPECT_EQ(unredirected.turned_off(), SystemHasWow64());
  void* previous = nullptr;
  if (!SystemHasWow64()) {
    EXPECT_FALSE(platform::Wow64DisableWow64FsRedirection(&previous));
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_INVALID_FUNCTION);
  }
}

}  // namespace
