// The walk over paths past the classic limit and trees as deep as the
// platform lists: every file counted, every archive read, the real path
// shown, and a stack that does not grow with the depth.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "NativePath.h"
#include "ScanFixture.h"
#include "platform/testing/FixtureDrive.h"
#include "support/ZipBuilder.h"

namespace {

using platform::testing::Utf16;
using platform::testing::Utf8;

// Linux's limit on an absolute path, which a drive mapped to a Linux folder
// inherits under Wine too: the longest path, in bytes, that can be opened.
constexpr std::size_t kNativePathBytes = 4095;

// A relative path that makes root + "\" + it exactly `units` long, of names
// of at most 100 units, the first one `first`.
std::u16string RelativeOfUnits(std::size_t rootUnits, std::size_t units, const std::u16string& first) {
  std::u16string relative = first;
  std::size_t left = units - rootUnits - 1 - first.size();
  while (left > 0) {
    std::size_t take = std::min<std::size_t>(left, 101);
    if (left - take == 1) take -= 1;  // no room for a backslash and a name
    relative += u'\\';
    relative.append(take - 1, u'n');
    left -= take;
  }
  return relative;
}

std::string ArchiveWithKey(const std::string& key) {
  ziptest::Archive archive;
  archive.Add("entry." + key, "some data");
  return archive.Build();
}

class LongPathWalkTest : public ScanTest {
 protected:
  std::vector<std::string> KeysRead() const {
    std::vector<std::string> keys;
    for (auto position = scan.m_stats.GetStartPosition(); position;) {
      CString key;
      ExtensionStat stat;
      scan.m_stats.GetNextAssoc(position, key, stat);
      keys.push_back(Utf8(key.str()));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
  }
  // Whether a path of the drive of so many bytes in UTF-8 can be made here.
  bool Fits(std::size_t relativeBytes) const {
    return drive.nativeRoot().size() + 1 + relativeBytes <= kNativePathBytes;
  }
};

TEST_F(LongPathWalkTest, FoldersPastTheClassicLimitAreWalkedAndTheirArchivesRead) {
  // Folder paths around the limit: a listing's pattern is two units more
  // ("\*"), so 257 is the last folder listed in the classic form.
  const std::size_t lengths[] = {257, 258, 259, 260, 261, 1000, 4000};
  std::vector<std::string> expected;
  int files = 0;
  for (std::size_t length : lengths) {
    const std::string key = "k" + std::to_string(length);
    const std::u16string folder = RelativeOfUnits(drive.root().size(), length, Utf16("c" + key));
    const std::u16string archive = folder + u"\\" + Utf16(key) + u".zip";
    ASSERT_EQ(drive.path(folder).size(), length);
    if (!Fits(archive.size())) {
      std::printf("note: no folder path of %zu units on this drive (%zu bytes before it)\n", length,
                  drive.nativeRoot().size());
      continue;
    }
    drive.MakeFile(archive, ArchiveWithKey(key));
    drive.MakeFile(folder + u"\\plain.txt");
    files += 2;
    expected.push_back("." + key);
  }
  std::sort(expected.begin(), expected.end());
  OpenReportAsAScanDoes();

  scan.ScanFolder(drive.root().c_str());

  EXPECT_EQ(scan.m_fileCount, files);
  EXPECT_EQ(scan.m_zipCount, files / 2);
  EXPECT_EQ(KeysRead(), expected);
}

TEST_F(LongPathWalkTest, AHangulTreePastTheLimitIsWalkedAndShownByItsRealPath) {
  // 25 folders of 13 syllables: 352 units, 1,000 bytes on a Linux drive.
  const std::u16string name = Utf16("한국어폴더이름입니다열글자");
  std::u16string holder;
  for (int level = 1; level < 25; ++level) holder += (holder.empty() ? u"" : u"\\") + name;
  const std::u16string deepest = holder + u"\\" + name;
  drive.MakeFile(deepest + Utf16("\\보고서.txt"));
  drive.MakeFile(deepest + Utf16("\\압축.zip"), ArchiveWithKey("hwp"));
  ASSERT_GT(drive.path(deepest).size(), 350u);
  OpenReportAsAScanDoes();

  scan.ScanFolder(drive.root().c_str());

  EXPECT_EQ(scan.m_fileCount, 2);
  EXPECT_EQ(KeysRead(), std::vector<std::string>{".hwp"});
  // The deepest folder holds no folder: its parent is the last one shown,
  // by its path as the user knows it, however long.
  EXPECT_EQ(Text(ProgressText::kFolder), drive.path(holder));
  EXPECT_EQ(Text(ProgressText::kScannedFile), Utf16("압축.zip"));
}

class DeepWalkTest : public StepScanTest {
 protected:
  // A chain of `depth` folders named "a" under the root, the deepest holding
  // a file "f". Made from the bottom up by short renames (a new folder
  // takes the chain so far), as a path thousands of units long costs a
  // system that resolves it name by name dearly at every call.
  void MakeChain(std::size_t depth) {
    const std::filesystem::path root = Native(drive);
    drive.MakeFile(u"a\\f");
    for (std::size_t level = 1; level < depth; ++level) {
      std::filesystem::create_directory(root / "w");
      std::filesystem::rename(root / "a", root / "w" / "a");
      std::filesystem::rename(root / "w", root / "a");
    }
  }
};

TEST_F(DeepWalkTest, ATreeOfOneLetterFoldersAsDeepAsThePlatformListsIsWalkedOnAStackThatDoesNotGrow) {
#ifdef _WIN32
  // Wine's listing of a folder costs time with the square of its depth
  // (170 ms at 2,000 levels, where GetFileAttributesW takes 1): the walk,
  // which no locale changes, runs once, in a run of its own on a prefix of
  // its own (engine_tests.deep_tree).
  if (!std::getenv("QUORBEL_DEEP_TREE")) GTEST_SKIP() << "walked in the run of its own, engine_tests.deep_tree";
#endif
  // Each level adds "/a" on the machine; the deepest holds a file "f".
  const std::size_t depth = (kNativePathBytes - drive.nativeRoot().size() - 2) / 2;
  ASSERT_GT(depth, 1900u);
  MakeChain(depth);
  drive.MakeFile(u"top.txt");
  std::u16string holder = u"a";
  for (std::size_t level = 2; level < depth; ++level) holder += u"\\a";

  // Where the frames of the step's calls lie, from the shallowest level to
  // the deepest: a walk that recursed would take kilobytes a level.
  std::uintptr_t lowest = UINTPTR_MAX, highest = 0;
  view.atEveryLook = [&] {
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    lowest = std::min(lowest, frame);
    highest = std::max(highest, frame);
  };
  scan.ScanFolder(drive.root().c_str());
  view.atEveryLook = nullptr;

  EXPECT_EQ(scan.m_fileCount, 2);
  EXPECT_EQ(Text(ProgressText::kFolder), drive.path(holder));
  ASSERT_NE(highest, 0u);
  EXPECT_LT(highest - lowest, 16u * 1024)
      << "the stack grew by " << (highest - lowest) << " bytes over " << depth << " levels";
}

}  // namespace
