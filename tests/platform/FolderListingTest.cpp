// Folder listings: every entry once, dot entries only below the root, folder
// links as Wine reports them, and the failures the walk passes over.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/File.h"
#include "platform/FolderListing.h"
#include "platform/UniqueHandle.h"
#include "platform/testing/FixtureDrive.h"
#include "platform/testing/OldWindowsListing.h"

#ifndef _WIN32
#include "platform/host/HostDrives.h"
#include "platform/host/testing/StatCount.h"
#endif

namespace {

using platform::FILE_ATTRIBUTE_DIRECTORY;
using platform::FILE_ATTRIBUTE_REPARSE_POINT;
using platform::testing::FixtureDrive;
using platform::testing::Utf16;

using Entries = std::vector<std::pair<std::u16string, std::uint32_t>>;

// The listing of a folder, sorted by name so that tests compare sets; the
// order itself is the file system's.
Entries List(const std::u16string& folder) {
  Entries entries;
  platform::FindData data;
  platform::unique_hfind find(platform::FindFirstFileW((folder + u"\\*").c_str(), &data));
  if (!find) return entries;
  do entries.emplace_back(data.name, data.attributes);
  while (platform::FindNextFileW(find.get(), &data));
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::vector<std::u16string> Names(const Entries& entries) {
  std::vector<std::u16string> names;
  for (const auto& entry : entries) names.push_back(entry.first);
  return names;
}

std::uint32_t AttributesOf(const Entries& entries, const std::u16string& name) {
  for (const auto& entry : entries)
    if (entry.first == name) return entry.second;
  ADD_FAILURE() << "no entry " << platform::testing::Utf8(name);
  return 0;
}

class FolderListingTest : public ::testing::Test {
 protected:
  FixtureDrive drive;
};

TEST_F(FolderListingTest, ADriveRootListsEveryEntryOnceAndNoDotEntries) {
  const std::u16string korean = Utf16("한글 이름.zip");
  drive.MakeFile(u"a.txt");
  drive.MakeFile(u".profile");
  drive.MakeFile(u"..more");
  drive.MakeFile(korean);
  drive.MakeFolder(u"sub");

  const Entries root = List(drive.root());

  EXPECT_EQ(Names(root), (std::vector<std::u16string>{u"..more", u".profile", u"a.txt", u"sub", korean}));
  EXPECT_EQ(AttributesOf(root, u"sub") & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(AttributesOf(root, u"a.txt") & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(AttributesOf(root, u".profile") & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST_F(FolderListingTest, AFolderBelowTheRootListsDotEntriesAsFolders) {
  drive.MakeFile(u"sub\\f.txt");
  drive.MakeFolder(u"sub\\inner");

  const Entries sub = List(drive.path(u"sub"));

  EXPECT_EQ(Names(sub), (std::vector<std::u16string>{u".", u"..", u"f.txt", u"inner"}));
  EXPECT_EQ(AttributesOf(sub, u".") & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(AttributesOf(sub, u"..") & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(FolderListingTest, NamesWithALeadingDotAreHiddenAsWineShowsThem) {
  drive.MakeFile(u".profile");
  drive.MakeFile(u"..more");
  drive.MakeFile(u".hidden\\shown");
  using platform::FILE_ATTRIBUTE_HIDDEN;
  const Entries root = List(drive.root());
  const Entries sub = List(drive.path(u".hidden"));
  struct Case {
    const Entries* listing;
    const char16_t* name;
    std::uint32_t hidden;
  };
  const Case cases[] = {
      {&root, u".profile", FILE_ATTRIBUTE_HIDDEN},
      {&root, u"..more", FILE_ATTRIBUTE_HIDDEN},
      {&root, u".hidden", FILE_ATTRIBUTE_HIDDEN},
      {&sub, u"shown", 0},
      {&sub, u".", 0},
      {&sub, u"..", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AttributesOf(*c.listing, c.name) & FILE_ATTRIBUTE_HIDDEN, c.hidden)
        << platform::testing::Utf8(c.name);
  }
  EXPECT_EQ(platform::GetFileAttributesW(drive.path(u".profile").c_str()) & FILE_ATTRIBUTE_HIDDEN,
            FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(platform::GetFileAttributesW(drive.path(u".hidden\\shown").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(FolderListingTest, ALinkToAFolderIsAFolderAndAReparsePoint) {
  drive.MakeFile(u"target\\f.txt");
  if (!drive.MakeFolderLink(u"link", u"target")) GTEST_SKIP() << "this target cannot make a folder link";

  const Entries root = List(drive.root());

  EXPECT_EQ(AttributesOf(root, u"link"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
  EXPECT_EQ(AttributesOf(root, u"target") & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
  const std::uint32_t attributes = platform::GetFileAttributesW(drive.path(u"link").c_str());
  EXPECT_EQ(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
            FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
}

// What a listing makes of each kind of link, as Wine lists them: a link that
// leads nowhere, or only to itself, is not an entry at all.
TEST_F(FolderListingTest, LinksAreListedByWhatTheyLeadTo) {
  drive.MakeFile(u"target\\f.txt");
  drive.MakeFile(u"file.zip");
  drive.MakeLink("to-folder", "target");
  drive.MakeLink("to-file.zip", "file.zip");
  drive.MakeLink("nowhere.zip", "missing.zip");
  drive.MakeLink("nowhere", "missing");
  drive.MakeLink("loop.zip", "loop.zip");
  drive.MakeLink("target/up", "..");

  const Entries root = List(drive.root());

  const Entries expected = {
      {u"file.zip", platform::FILE_ATTRIBUTE_ARCHIVE},
      {u"target", FILE_ATTRIBUTE_DIRECTORY},
      {u"to-file.zip", platform::FILE_ATTRIBUTE_ARCHIVE},
      {u"to-folder", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT},
  };
  EXPECT_EQ(root, expected);
  EXPECT_EQ(AttributesOf(List(drive.path(u"target")), u"up"),
            FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
}

// A folder listed as a folder and swapped for a link before the walk lists it
// in turn: the host does not follow the link (a link to ".." would lead the
// walk round the tree again, one elsewhere out of the drive), Wine does.
TEST_F(FolderListingTest, AFolderSwappedForALinkAfterItWasListedIsNotListedThrough) {
#ifdef _WIN32
  GTEST_SKIP() << "Wine follows a link that a path names";
#else
  drive.MakeFile(u"elsewhere\\outside.txt");
  drive.MakeFile(u"file.txt");
  // As for a folder that is gone: the walk passes over it.
  const char* const targets[] = {"..", "../elsewhere", "/", "../file.txt", "missing"};
  int n = 0;
  for (const char* target : targets) {
    SCOPED_TRACE(target);
    const std::string name = "sub" + std::to_string(n++);
    const std::u16string folder = drive.path(u"deep\\" + Utf16(name));
    drive.MakeFile(folder.substr(3) + u"\\inside.txt");
    ASSERT_EQ(AttributesOf(List(drive.path(u"deep")), Utf16(name)), FILE_ATTRIBUTE_DIRECTORY);
    ASSERT_TRUE(platform::DeleteFileW((folder + u"\\inside.txt").c_str()));
    ASSERT_TRUE(platform::RemoveDirectoryW(folder.c_str()));
    drive.MakeLink("deep/" + name, target);

    platform::FindData data;
    platform::SetLastError(0);
    EXPECT_EQ(platform::FindFirstFileW((folder + u"\\*").c_str(), &data), platform::INVALID_HANDLE_VALUE);
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_PATH_NOT_FOUND);
  }
  // A drive's root is the drive's own mapping, which may well be a link; the
  // folders under it are still opened as folders.
  drive.MakeFile(u"real\\sub\\in.txt");
  drive.MakeLink("root-link", "real");
  ASSERT_TRUE(platform::host::MapDrive(drive.letter(), drive.nativeRoot() + "/root-link"));
  const Entries root = List(drive.root());
  const Entries sub = List(drive.path(u"sub"));
  platform::host::MapDrive(drive.letter(), drive.nativeRoot());
  EXPECT_EQ(Names(root), std::vector<std::u16string>{u"sub"});
  EXPECT_EQ(Names(sub), (std::vector<std::u16string>{u".", u"..", u"in.txt"}));
#endif
}

TEST_F(FolderListingTest, KindsComeFromTheDirectoryEntryWithoutStat) {
#ifdef _WIN32
  GTEST_SKIP() << "the stat budget belongs to the host's listing";
#else
  for (int i = 0; i < 20; ++i) drive.MakeFile(Utf16("f" + std::to_string(i)));
  drive.MakeFolder(u"d1");
  drive.MakeFolder(u"d2");
  ASSERT_TRUE(drive.MakeFolderLink(u"link", u"d1"));
  const std::uint64_t before = platform::testing::StatCallCount();

  const Entries root = List(drive.root());

  ASSERT_EQ(root.size(), 23u);
  // Only the link is looked at, to learn what it points at.
  EXPECT_EQ(platform::testing::StatCallCount() - before, 1u);
#endif
}

TEST_F(FolderListingTest, NamesThatAreNotUtf8OrNotWindowsNamesAreListedAndOpenAsWineOpensThem) {
  // Each file holds its own number: what a listed name opens tells which
  // file it reached. Wine shows bytes that are not UTF-8 as U+FFFD and finds
  // the file again; the host maps them losslessly. Names Windows refuses are
  // listed but do not open.
  struct Case {
    const char* native;
    bool opens;
  };
  const Case cases[] = {
      {"\xff.txt", true},
      {"a\xfe"
       "b.zip",
       true},
      {"cesu\xed\xa0\x80", true},
      {"over\xc0\xaf", true},
      {"\xc3\xa0.zip", true},
      {"co:lon", true},
      {"lt<", false},
      {"gt>", false},
      {"qu\"ote", false},
      {"pi|pe", false},
      {"qm?", false},
      {"st*ar", false},
      {"ctl\x01", false},
      {"tab\t", false},
      {"new\nline", false},
      {"back\\slash", false},
  };
  std::vector<std::string> opened;
  for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    drive.MakeNativeFile(cases[i].native, std::to_string(i));
    if (cases[i].opens) opened.push_back(std::to_string(i));
  }
  drive.MakeNativeFolder("bad\xfe");
  drive.MakeNativeFile("bad\xfe/in.txt", "in");
  opened.push_back("in");

  const Entries root = List(drive.root());
  ASSERT_EQ(root.size(), sizeof cases / sizeof cases[0] + 1);
  std::vector<std::string> read;
  for (const auto& entry : root) {
    std::u16string path = drive.path(entry.first);
    if (entry.second & FILE_ATTRIBUTE_DIRECTORY) {
      const Entries inside = List(path);
      ASSERT_EQ(Names(inside), (std::vector<std::u16string>{u".", u"..", u"in.txt"}));
      path += u"\\in.txt";
    }
    std::string bytes;
    if (platform::testing::ReadWholeFile(path, &bytes)) read.push_back(bytes);
  }
  std::sort(read.begin(), read.end());
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(read, opened);
}

TEST_F(FolderListingTest, AFolderPathLosesTheLastDotOfEachName) {
  drive.MakeFile(u"dir\\f");
  drive.MakeNativeFolder("sp ");
  drive.MakeNativeFile("sp /g");
  EXPECT_EQ(Names(List(drive.path(u"dir."))), (std::vector<std::u16string>{u".", u"..", u"f"}));
  EXPECT_EQ(Names(List(drive.path(u"sp "))), (std::vector<std::u16string>{u".", u"..", u"g"}));
}

TEST_F(FolderListingTest, WhatCannotBeListedGivesNoHandleAndTheReason) {
  struct Case {
    std::u16string pattern;
    std::uint32_t error;
  };
  constexpr std::uint32_t kErrorInvalidName = 123;
  drive.MakeFile(u"file.txt");
  drive.MakeNativeFolder("dots..");
  const std::u16string unmapped = {platform::testing::UnmappedDriveLetter(), u':'};
  const Case cases[] = {
      {drive.path(u"missing\\*"), platform::ERROR_PATH_NOT_FOUND},
      {unmapped + u"\\*", platform::ERROR_PATH_NOT_FOUND},
      {drive.path(u"missing\\deeper\\*"), platform::ERROR_PATH_NOT_FOUND},
      // Only "dots." could be reached by that name.
      {drive.path(u"dots..\\*"), platform::ERROR_PATH_NOT_FOUND},
      {drive.path(u"...\\*"), kErrorInvalidName},
  };
  for (const Case& c : cases) {
    platform::FindData data;
    platform::SetLastError(0);
    EXPECT_EQ(platform::FindFirstFileW(c.pattern.c_str(), &data), platform::INVALID_HANDLE_VALUE)
        << platform::testing::Utf8(c.pattern);
    EXPECT_EQ(platform::GetLastError(), c.error) << platform::testing::Utf8(c.pattern);
  }
}

TEST_F(FolderListingTest, AnEmptyRootHasNoFirstEntryAndAListingEndsWithNoMoreFiles) {
  platform::FindData data;
  EXPECT_EQ(platform::FindFirstFileW((drive.root() + u"\\*").c_str(), &data), platform::INVALID_HANDLE_VALUE);
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_FILE_NOT_FOUND);

  drive.MakeFile(u"only");
  platform::unique_hfind find(platform::FindFirstFileW((drive.root() + u"\\*").c_str(), &data));
  ASSERT_TRUE(find);
  EXPECT_EQ(std::u16string(data.name), u"only");
  EXPECT_FALSE(platform::FindNextFileW(find.get(), &data));
  EXPECT_EQ(platform::GetLastError(), 18u);  // ERROR_NO_MORE_FILES
}

TEST_F(FolderListingTest, WhereTheFastFormIsRefusedThePlainOneListsTheSame) {
  drive.MakeFile(u"a.zip");
  drive.MakeFile(u"sub\\b.txt");
  const Entries root = List(drive.root());
  const Entries sub = List(drive.path(u"sub"));
  ASSERT_EQ(root.size(), 2u);

  platform::testing::OldWindowsListing old;
  if (!old.active()) GTEST_SKIP() << "this target's listing has one form";
  EXPECT_EQ(List(drive.root()), root);
  EXPECT_EQ(List(drive.path(u"sub")), sub);
  platform::FindData data;
  EXPECT_EQ(platform::FindFirstFileW(drive.path(u"missing\\*").c_str(), &data), platform::INVALID_HANDLE_VALUE);
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_PATH_NOT_FOUND);
  // Refused once, then remembered for the process.
  EXPECT_EQ(old.refusals(), 1u);
}

// Only the system's refusal of the fast form switches the listing to the
// plain one: a folder that is not there, or a file listed as a folder, fails
// on its own and leaves the fast form in use for the folders after it.
TEST_F(FolderListingTest, AFolderThatCannotBeListedLeavesTheFastFormInUse) {
#ifndef _WIN32
  GTEST_SKIP() << "this target's listing has one form";
#else
  ASSERT_FALSE(platform::testing::ListingKeepsToThePlainForm());
  drive.MakeFile(u"a.txt");
  platform::FindData data;
  for (const char16_t* folder : {u"missing", u"a.txt", u"missing\\deeper"}) {
    EXPECT_EQ(platform::FindFirstFileW(drive.path(std::u16string(folder) + u"\\*").c_str(), &data),
              platform::INVALID_HANDLE_VALUE)
        << platform::testing::Utf8(folder);
  }
  EXPECT_EQ(List(drive.root()).size(), 1u);
  EXPECT_FALSE(platform::testing::ListingKeepsToThePlainForm());
#endif
}

}  // namespace
