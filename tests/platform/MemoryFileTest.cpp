// The host's memory file: what the file services do with its handle.
#ifndef _WIN32
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/File.h"
#include "platform/UniqueHandle.h"
#include "platform/host/testing/MemoryFile.h"
#include "platform/testing/SystemCounters.h"

namespace {

using namespace platform;

// Drives the host's memory file through the ordinary WriteFile, GetFileSizeEx and CloseHandle
// calls and compares the outcome with the state the host keeps behind the handle. One test replays
// short runs of writes against a capacity, the other follows a handle past its closing. Where an
// error code matters it is read before another file call can replace it.
constexpr std::uint32_t kErrorInvalidHandle = 6;
constexpr std::uint32_t kErrorDiskFull = 112;

TEST(MemoryFile, KeepsWhatIsWrittenAndRefusesAWriteThatDoesNotFitWhole) {
  struct Write {
    std::string bytes;
    bool ok;
  };
  struct Case {
    const char* name;
    std::size_t capacity;
    std::vector<Write> writes;
    std::string kept;
    // The largest size asked for, refused writes included: with room for 4, "ab" and "cd" fit and
    // "cde" does not, yet the figure is 3.
    std::uint32_t largestWrite;
  };
  const std::size_t unlimited = static_cast<std::size_t>(-1);
  const Case cases[] = {
      {"appends", unlimited, {{"abc", true}, {"", true}, {"de", true}}, "abcde", 3},
      {"fills exactly", 5, {{"abc", true}, {"de", true}, {"f", false}}, "abcde", 3},
      {"too large a write", 4, {{"ab", true}, {"cde", false}, {"cd", true}}, "abcd", 3},
      {"no room at all", 0, {{"", true}, {"a", false}}, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unique_hfile file(host::CreateMemoryFile(c.capacity));
    ASSERT_TRUE(file);
    // The figure is kept outside the file, so without this a case would inherit the maximum of the
    // one before.
    platform::testing::ResetLargestWriteSize();
    for (const Write& w : c.writes) {
      // Neither a valid count nor zero, so a refused write passes only if it sets the count to 0
      // itself.
      std::uint32_t written = 99;
      SetLastError(0);
      const std::uint32_t size = static_cast<std::uint32_t>(w.bytes.size());
      EXPECT_EQ(WriteFile(file.get(), w.bytes.data(), size, &written), w.ok) << w.bytes;
      EXPECT_EQ(written, w.ok ? size : 0u);
      if (!w.ok) {
        EXPECT_EQ(GetLastError(), kErrorDiskFull);
      }
    }
    host::MemoryFileState state{};
    ASSERT_TRUE(host::GetMemoryFileState(file.get(), &state));
    EXPECT_EQ(*state.bytes, c.kept);
    EXPECT_EQ(platform::testing::LargestWriteSize(), c.largestWrite);
    // Empty and refused writes count as well.
    EXPECT_EQ(state.writes, c.writes.size());
    std::int64_t size = -1;
    EXPECT_TRUE(GetFileSizeEx(file.get(), &size));
    EXPECT_EQ(size, static_cast<std::int64_t>(c.kept.size()));
  }
}

TEST(MemoryFile, AClosedHandleIsNoLongerOne) {
  // A bare handle, since the test closes it itself and goes on using the stale value.
  Handle file = host::CreateMemoryFile();
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(host::IsMemoryFile(file));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_FALSE(host::IsMemoryFile(file));
  host::MemoryFileState state{};
  EXPECT_FALSE(host::GetMemoryFileState(file, &state));
  std::uint32_t written = 0;
  EXPECT_FALSE(WriteFile(file, "x", 1, &written));
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
  EXPECT_FALSE(CloseHandle(file));
}

}  // namespace
#endif
