// Files: the dispositions and what they tell, share modes among the
// process's own handles, deletion, folders, the temporary folder, and drives
// that are not ready.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/File.h"
#include "platform/Threads.h"
#include "platform/UniqueHandle.h"
#include "platform/testing/FixtureDrive.h"
#include "platform/testing/SystemCounters.h"

namespace {

using namespace platform;
using platform::testing::FixtureDrive;
using platform::testing::ReadWholeFile;

// ERROR_FILE_EXISTS, the answer of CREATE_NEW to a name already taken. The open fails then;
// CREATE_ALWAYS and OPEN_ALWAYS report ERROR_ALREADY_EXISTS for the same situation, and with a
// handle that opened.
constexpr std::uint32_t kErrorFileExists = 80;
constexpr std::uint32_t kErrorDirNotEmpty = 145;
// A handle opened with this stands in no other handle's way, so a refusal has to come from the
// access asked for or from the other handle's share mode.
constexpr std::uint32_t kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// GoogleTest constructs a new fixture for each test, and with it a new FixtureDrive. The handles a
// test opens are locals of its body, so they are closed before the drive is destroyed.
class FileTest : public ::testing::Test {
 protected:
  std::u16string Path(const char16_t* name) const { return drive.path(name); }
  // The returned wrapper owns the handle. Used as a temporary, as in EXPECT_FALSE(Open(...)), it
  // is gone at the end of that statement, so tests that read GetLastError on the next line rely on
  // an empty wrapper leaving the last error alone.
  static unique_hfile Open(const std::u16string& path, std::uint32_t access, std::uint32_t share,
                           std::uint32_t disposition = OPEN_EXISTING) {
    return unique_hfile(CreateFileW(path.c_str(), access, share, disposition, FILE_ATTRIBUTE_NORMAL));
  }
  FixtureDrive drive;
};

TEST_F(FileTest, DispositionsCreateKeepOrTruncateAndTellWhetherTheFileExisted) {
  struct Case {
    const char* name;
    std::uint32_t disposition;
    bool existsBefore;
    bool opens;
    // Checked also when the open succeeds: ERROR_ALREADY_EXISTS beside a valid handle is how a
    // caller learns that the file was there before.
    std::uint32_t error;
    const char* contentAfter;  // null: no file afterwards
  };
  const Case cases[] = {
      {"create new, missing", CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {"create new, existing", CREATE_NEW, true, false, kErrorFileExists, "old"},
      {"create always, missing", CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {"create always, existing", CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {"open existing, missing", OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"open existing, existing", OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {"open always, missing", OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {"open always, existing", OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case has its own name, case0 to case7, so a file made or truncated by one case cannot
    // be what the next one finds.
    const std::u16string path = drive.path(platform::testing::Utf16("case" + std::to_string(n++)));
    // MakeFile takes the name within the drive, so the letter, colon and backslash at the front of
    // the full path are dropped.
    if (c.existsBefore) drive.MakeFile(path.substr(3), "old");
    // A stale value no case expects. The cases with ERROR_SUCCESS pass only if a successful open
    // sets the last error to zero itself, instead of leaving what was there.
    SetLastError(12345);
    {
      // The inner block closes this handle before the content is read back, so the reading below
      // does not depend on the share mode used here.
      unique_hfile file = Open(path, GENERIC_WRITE, FILE_SHARE_READ, c.disposition);
      EXPECT_EQ(static_cast<bool>(file), c.opens) << c.name;
      EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
    std::string content;
    // Whether the file can be read at all is compared first. That keeps an empty file, expected as
    // "", apart from no file, expected as null: CREATE_ALWAYS over "old" must leave the former,
    // OPEN_EXISTING on a free name the latter.
    EXPECT_EQ(ReadWholeFile(path, &content), c.contentAfter != nullptr) << c.name;
    if (c.contentAfter) {
      EXPECT_EQ(content, c.contentAfter) << c.name;
    }
  }
}

TEST_F(FileTest, AFolderCannotBeOpenedAsAFile) {
  drive.MakeFolder(u"folder");
  // OPEN_ALWAYS and CREATE_ALWAYS could make a file if the name were free. The folder takes the
  // name, so they are refused just as OPEN_EXISTING is, and with the same error.
  for (std::uint32_t disposition : {OPEN_EXISTING, OPEN_ALWAYS, CREATE_ALWAYS}) {
    EXPECT_FALSE(Open(Path(u"folder"), GENERIC_READ, FILE_SHARE_READ, disposition)) << disposition;
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << disposition;
  }
}

// What a handle opened for its identity tells: the same folder by any path
// gives the same numbers, a folder renamed keeps them, and the one made in its
// place has others.
TEST_F(FileTest, AFolderOpenedForItsIdentityIsTheSameByAnyPathAndAnotherOneInItsPlaceIsNot) {
  drive.MakeFolder(u"a");
  drive.MakeFolder(u"b");
  drive.MakeFile(u"f.txt", "x");
  const auto identity = [](const std::u16string& path, FileInformation* info) {
    unique_hfile handle(CreateFileW(path.c_str(), 0, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
    if (!handle) return false;
    return GetFileInformationByHandle(handle.get(), info);
  };
  // Wine answers a serial number of 0 at times, and a number at others, for
  // the same drive: 0 is not compared (as the scan's drive check does not).
  const auto same = [](const FileInformation& x, const FileInformation& y) {
    const bool serialsKnown = x.volumeSerialNumber != 0 && y.volumeSerialNumber != 0;
    return (!serialsKnown || x.volumeSerialNumber == y.volumeSerialNumber) &&
           x.fileIndexHigh == y.fileIndexHigh && x.fileIndexLow == y.fileIndexLow;
  };
  FileInformation root{}, rootAgain{}, a{}, b{}, file{};
  ASSERT_TRUE(identity(drive.root() + u"\\", &root));
  ASSERT_TRUE(identity(Path(u"a\\.."), &rootAgain));
  ASSERT_TRUE(identity(Path(u"a"), &a));
  ASSERT_TRUE(identity(Path(u"b"), &b));
  ASSERT_TRUE(identity(Path(u"f.txt"), &file));
  EXPECT_EQ(root.fileAttributes & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(file.fileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_TRUE(same(root, rootAgain));
  EXPECT_FALSE(same(root, a));
  EXPECT_FALSE(same(a, b));
  EXPECT_FALSE(same(a, file));

  // The machine's own names for the folders: the platform renames nothing.
#ifdef _WIN32
  const std::filesystem::path from(Path(u"a")), to(Path(u"c"));
#else
  const std::filesystem::path from(drive.nativeRoot() + "/a"), to(drive.nativeRoot() + "/c");
#endif
  std::filesystem::rename(from, to);
  drive.MakeFolder(u"a");
  FileInformation renamed{}, replaced{};
  ASSERT_TRUE(identity(Path(u"c"), &renamed));
  ASSERT_TRUE(identity(Path(u"a"), &replaced));
  EXPECT_TRUE(same(renamed, a));
  EXPECT_FALSE(same(replaced, a));

  // Without the flag a folder does not open at all.
  EXPECT_FALSE(Open(Path(u"a"), 0, kShareAll));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// A read that the machine fails with EIO (its own memory at address 0, read
// as a file) reads as "not ready" under Wine, and on host alike.
TEST_F(FileTest, AReadThatFailsOnTheDeviceSaysNotReady) {
  drive.MakeLink("mem", "/proc/self/mem");
  unique_hfile file = Open(Path(u"mem"), GENERIC_READ, kShareAll);
  ASSERT_TRUE(file) << GetLastError();
  char buffer[16];
  std::uint32_t got = 99;
  EXPECT_FALSE(ReadFile(file.get(), buffer, sizeof buffer, &got));
  EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
  EXPECT_EQ(got, 0u);
}

TEST_F(FileTest, ReadWriteSeekAndSize) {
  unique_hfile file = Open(Path(u"data.bin"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_TRUE(file);
  std::uint32_t done = 0;
  ASSERT_TRUE(WriteFile(file.get(), "hello world", 11, &done));
  EXPECT_EQ(done, 11u);
  std::int64_t size = 0;
  ASSERT_TRUE(GetFileSizeEx(file.get(), &size));
  EXPECT_EQ(size, 11);

  std::int64_t position = -1;
  // The offset counts from the end: 11 - 5 = 6, which is the "w" of "hello world". The write had
  // left the position at 11, so without this seek the read below would find nothing.
  ASSERT_TRUE(SetFilePointerEx(file.get(), -5, &position, FILE_END));
  EXPECT_EQ(position, 6);
  char buffer[16] = {};
  // Sixteen bytes are asked for and five are left. A short read is a success, and only the count
  // tells how much of the buffer is valid.
  ASSERT_TRUE(ReadFile(file.get(), buffer, sizeof buffer, &done));
  EXPECT_EQ(std::string(buffer, done), "world");
  // At the end a read succeeds with nothing.
  ASSERT_TRUE(ReadFile(file.get(), buffer, sizeof buffer, &done));
  EXPECT_EQ(done, 0u);

  ASSERT_TRUE(SetFilePointerEx(file.get(), 0, &position, FILE_BEGIN));
  ASSERT_TRUE(SetFilePointerEx(file.get(), 2, &position, FILE_CURRENT));
  EXPECT_EQ(position, 2);
  // From position 2 this would lead to -1. A seek to before the start of the file is refused,
  // while one past the end would not be.
  EXPECT_FALSE(SetFilePointerEx(file.get(), -3, &position, FILE_CURRENT));
}

// A read at an offset takes its bytes from there whatever the position, and
// several threads read one handle at once.
TEST_F(FileTest, ReadsAtAnOffsetNeedNoPositionAndShareTheHandle) {
  std::string bytes;
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>('a' + i % 26);
  drive.MakeFile(u"at.bin", bytes);
  unique_hfile file = Open(Path(u"at.bin"), GENERIC_READ, FILE_SHARE_READ);
  ASSERT_TRUE(file);
  struct Case {
    std::uint64_t offset;
    std::uint32_t size;
    std::uint32_t expected;
  };
  for (const Case& c :
       {Case{0, 10, 10}, Case{1000, 100, 100}, Case{4090, 100, 6}, Case{4096, 10, 0}, Case{1u << 20, 10, 0}}) {
    SCOPED_TRACE(c.offset);
    // The one for a handle that only one thread reads gives the same.
    for (const auto read : {&ReadFileAt, &ReadFileFrom}) {
      char buffer[128] = {};
      std::uint32_t done = 12345;
      ASSERT_TRUE(read(file.get(), c.offset, buffer, c.size, &done));
      ASSERT_EQ(done, c.expected);
      EXPECT_EQ(std::string(buffer, done), bytes.substr(std::min<std::size_t>(c.offset, bytes.size()), done));
    }
  }

  struct Reader {
    Handle file;
    std::uint64_t offset;
    char got[64];
    std::uint32_t done;
    bool ok;
  } readers[4];
  Thread threads[4];
  for (int i = 0; i < 4; ++i) {
    readers[i] = {file.get(), static_cast<std::uint64_t>(i) * 1000 + 7, {}, 0, false};
    ASSERT_TRUE(threads[i].Start(
        [](void* r) {
          auto* reader = static_cast<Reader*>(r);
          reader->ok = ReadFileAt(reader->file, reader->offset, reader->got, sizeof reader->got, &reader->done);
        },
        &readers[i]));
  }
  for (Thread& thread : threads) thread.Join();
  for (const Reader& reader : readers) {
    SCOPED_TRACE(reader.offset);
    ASSERT_TRUE(reader.ok);
    ASSERT_EQ(reader.done, 64u);
    EXPECT_EQ(std::string(reader.got, 64), bytes.substr(reader.offset, 64));
  }

  unique_hfile writer = Open(Path(u"w.bin"), GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW);
  ASSERT_TRUE(writer);
  char buffer[4];
  std::uint32_t done = 9;
  EXPECT_FALSE(ReadFileAt(writer.get(), 0, buffer, sizeof buffer, &done));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// The file ends where the handle stands, also while another handle reads it;
// a handle without write access cannot cut it.
TEST_F(FileTest, SetEndOfFileCutsAtThePosition) {
  unique_hfile file = Open(Path(u"cut.bin"), GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW);
  ASSERT_TRUE(file);
  std::uint32_t done = 0;
  ASSERT_TRUE(WriteFile(file.get(), "hello world", 11, &done));
  // The reader has to share writing because the first handle is open for it; with FILE_SHARE_READ
  // alone this open would be a sharing violation. The writer in turn shares reading, which lets
  // the reader in.
  unique_hfile reader = Open(Path(u"cut.bin"), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(reader);
  // The error differs (Wine 8 says "invalid parameter"); nothing reads it.
  EXPECT_FALSE(SetEndOfFile(reader.get()));

  // The new position is not needed here, and null may be passed for it.
  ASSERT_TRUE(SetFilePointerEx(file.get(), 5, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(file.get()));
  std::int64_t size = -1;
  ASSERT_TRUE(GetFileSizeEx(file.get(), &size));
  EXPECT_EQ(size, 5);
  ASSERT_TRUE(SetFilePointerEx(file.get(), 0, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(file.get()));
  // The size is asked through the reader, opened while the file still had 11 bytes, to show that a
  // cut made through one handle is seen at once through another.
  ASSERT_TRUE(GetFileSizeEx(reader.get(), &size));
  EXPECT_EQ(size, 0);
}

// A test's full disk: the write puts what still fits and fails as Windows
// fails on a full disk; the largest size asked of one write is kept.
TEST_F(FileTest, AFullDiskWritesWhatFitsAndTheLargestWriteIsKept) {
  constexpr std::uint32_t kErrorDiskFull = 112;
  unique_hfile file = Open(Path(u"full.bin"), GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW);
  ASSERT_TRUE(file);
  platform::testing::ResetLargestWriteSize();
  // Room for 7 bytes: "hello" takes 5, and of the 6 bytes of " world" only " w" still fits. That
  // gives the count of 2 and the content "hello w" checked below.
  platform::testing::LimitDiskRoom(7);
  std::uint32_t done = 0;
  const bool first = WriteFile(file.get(), "hello", 5, &done);
  // Kept aside because the second write stores its own count in the same variable.
  const std::uint32_t firstDone = done;
  const bool second = WriteFile(file.get(), " world", 6, &done);
  // The error is taken before another call can change it, and the checks wait until the limit is
  // lifted. An assertion that returned early in between would leave the full disk in force for the
  // tests that follow.
  const std::uint32_t error = GetLastError();
  platform::testing::UnlimitDiskRoom();
  EXPECT_TRUE(first);
  EXPECT_EQ(firstDone, 5u);
  EXPECT_FALSE(second);
  EXPECT_EQ(error, kErrorDiskFull);
  EXPECT_EQ(done, 2u);
  // The size asked for counts, not the size written: the second write asked for 6 bytes and placed
  // 2.
  EXPECT_EQ(platform::testing::LargestWriteSize(), 6u);
  file.reset();
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(Path(u"full.bin"), &bytes));
  EXPECT_EQ(bytes, "hello w");
}

TEST_F(FileTest, AccessTheHandleWasNotOpenedForIsRefused) {
  drive.MakeFile(u"f", "abc");
  unique_hfile reader = Open(Path(u"f"), GENERIC_READ, kShareAll);
  ASSERT_TRUE(reader);
  // Starts at a value other than zero, so the check below shows that a refused write clears the
  // count itself.
  std::uint32_t done = 7;
  EXPECT_FALSE(WriteFile(reader.get(), "x", 1, &done));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(done, 0u);
}

// The check goes both ways: the access of the second handle must be allowed by the share mode of
// the first, and the access of the first by the share mode of the second. Failing either one
// refuses the open. In the first case the second handle only reads, which the writer allows, but
// it does not share the writing already going on.
TEST_F(FileTest, ShareModesOfOpenHandlesDecideWhetherAnotherOpenSucceeds) {
  struct Case {
    std::uint32_t firstAccess, firstShare, secondAccess, secondShare;
    bool secondOpens;
  };
  const std::uint32_t R = GENERIC_READ, W = GENERIC_WRITE;
  const std::uint32_t SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE;
  const Case cases[] = {
      {W, SR, R, SR, false},       // a reader that will not share writing, while someone writes
      {W, SR, R, SR | SW, true},   // the archive reader's open beside the report writer
      {W, SR, W, SR | SW, false},  // the writer does not share writing
      {R, SR, W, SR | SW, false},  // the reader does not share writing
      {R, SR, R, SR, true},       {R, SR | SW, W, SR, true}, {R, 0, R, kShareAll, false},
  };
  drive.MakeFile(u"shared", "content");
  for (const Case& c : cases) {
    // Both handles end with the iteration, so each case starts with the file closed, and the first
    // open is expected to succeed whatever its share mode.
    unique_hfile first = Open(Path(u"shared"), c.firstAccess, c.firstShare);
    ASSERT_TRUE(first);
    unique_hfile second = Open(Path(u"shared"), c.secondAccess, c.secondShare);
    EXPECT_EQ(static_cast<bool>(second), c.secondOpens)
        << c.firstAccess << "/" << c.firstShare << " then " << c.secondAccess << "/" << c.secondShare;
    if (!c.secondOpens) {
      EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
  }
  // Once the writer is gone the same open succeeds.
  { unique_hfile writer = Open(Path(u"shared"), W, SR); }
  // The second open of the first case again, refused there because of the writer and allowed now.
  EXPECT_TRUE(Open(Path(u"shared"), R, SR));
}

TEST_F(FileTest, ARefusedCreateAlwaysLeavesTheContentAlone) {
  drive.MakeFile(u"report.html", "kept");
  unique_hfile writer = Open(Path(u"report.html"), GENERIC_WRITE, FILE_SHARE_READ);
  ASSERT_TRUE(writer);
  // CREATE_ALWAYS empties an existing file, so the share check has to come before the truncation.
  // Otherwise a refused open would already have destroyed the content.
  EXPECT_FALSE(Open(Path(u"report.html"), GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  writer.reset();
  std::string content;
  ASSERT_TRUE(ReadWholeFile(Path(u"report.html"), &content));
  EXPECT_EQ(content, "kept");
}

TEST_F(FileTest, DeletingNeedsNoOpenHandleWithoutShareDelete) {
  drive.MakeFile(u"f");
  drive.MakeFolder(u"folder");
  {
    // Sharing reading does not cover deletion. Only FILE_SHARE_DELETE would let the file be
    // deleted while this handle is open.
    unique_hfile open = Open(Path(u"f"), GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(open);
    EXPECT_FALSE(DeleteFileW(Path(u"f").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  }
  EXPECT_TRUE(DeleteFileW(Path(u"f").c_str()));
  EXPECT_FALSE(platform::testing::FileExists(Path(u"f")));

  EXPECT_FALSE(DeleteFileW(Path(u"f").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // DeleteFileW refuses a folder whether or not it is empty, as this one is; folders go through
  // RemoveDirectoryW.
  EXPECT_FALSE(DeleteFileW(Path(u"folder").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(FileTest, FoldersAndAttributes) {
  const std::u16string folder = Path(u"made");
  EXPECT_TRUE(CreateDirectoryW(folder.c_str()));
  EXPECT_FALSE(CreateDirectoryW(folder.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesW(drive.root().c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);

  drive.MakeFile(u"made\\inside.txt");
  const std::uint32_t file = GetFileAttributesW(Path(u"made\\inside.txt").c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit among them. Ruling it out first
  // keeps a failed call from being reported as a file that looks like a folder.
  ASSERT_NE(file, INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(file & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_FALSE(RemoveDirectoryW(folder.c_str()));
  EXPECT_EQ(GetLastError(), kErrorDirNotEmpty);

  // The error tells which part of the path is absent: "file not found" when the folder exists and
  // only the last name does not, "path not found" when a folder on the way is absent.
  EXPECT_EQ(GetFileAttributesW(Path(u"made\\missing").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetFileAttributesW(Path(u"gone\\missing").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

  ASSERT_TRUE(DeleteFileW(Path(u"made\\inside.txt").c_str()));
  EXPECT_TRUE(RemoveDirectoryW(folder.c_str()));
  EXPECT_EQ(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Links and read-only files, as Windows answers (Wine alike, but for one
// thing: Wine run as root opens a read-only file for writing and replaces
// it, where Windows refuses).
TEST_F(FileTest, LinksAnswerForWhatTheyLeadToAndReadOnlyFilesAreNeitherWrittenNorReplaced) {
  drive.MakeFile(u"file.zip", "file");
  drive.MakeFile(u"ro.zip", "kept");
  ASSERT_TRUE(platform::testing::MakeReadOnly(Path(u"ro.zip")));
  // Writable by its group or by others only: not read-only, as Wine tells
  // read-only by nobody's write bit.
  drive.MakeFile(u"group.zip", "group");
  drive.SetNativeMode("group.zip", 0464);
  drive.MakeFile(u"others.zip", "others");
  drive.SetNativeMode("others.zip", 0446);
  drive.MakeFolder(u"folder");
  drive.MakeLink("to-file.zip", "file.zip");
  drive.MakeLink("to-ro.zip", "ro.zip");
  drive.MakeLink("to-folder", "folder");
  drive.MakeLink("nowhere.zip", "missing.zip");

  enum class Call { kAttributes, kOpen, kDelete };
  struct Case {
    const char* name;
    Call call;
    const char16_t* path;
    std::uint32_t access;
    std::uint32_t disposition;
    std::uint32_t attributes;  // kAttributes: what it gives; others: nonzero when it succeeds
    std::uint32_t error;
    bool asWineRunsAsRoot;  // Wine run as root answers the same
  };
  constexpr std::uint32_t kFails = INVALID_FILE_ATTRIBUTES;
  constexpr std::uint32_t kSucceeds = 1, kFailed = 0;
  constexpr std::uint32_t kReadOnlyFile = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY;
  const Case cases[] = {
      {"attributes of a link to a file", Call::kAttributes, u"to-file.zip", 0, 0, FILE_ATTRIBUTE_ARCHIVE,
       ERROR_SUCCESS, true},
      {"attributes of a link to a folder", Call::kAttributes, u"to-folder", 0, 0,
       FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, ERROR_SUCCESS, true},
      {"attributes of a link to nowhere", Call::kAttributes, u"nowhere.zip", 0, 0, kFails, ERROR_FILE_NOT_FOUND,
       true},
      {"attributes of a read-only file", Call::kAttributes, u"ro.zip", 0, 0, kReadOnlyFile, ERROR_SUCCESS, true},
      {"attributes of a link to a read-only file", Call::kAttributes, u"to-ro.zip", 0, 0, kReadOnlyFile,
       ERROR_SUCCESS, true},
      {"attributes of a file only its group may write", Call::kAttributes, u"group.zip", 0, 0,
       FILE_ATTRIBUTE_ARCHIVE, ERROR_SUCCESS, true},
      {"attributes of a file only others may write", Call::kAttributes, u"others.zip", 0, 0,
       FILE_ATTRIBUTE_ARCHIVE, ERROR_SUCCESS, true},
      {"deleting a file only its group may write", Call::kDelete, u"group.zip", 0, 0, kSucceeds, ERROR_SUCCESS,
       true},
      {"reading through a link to nowhere", Call::kOpen, u"nowhere.zip", GENERIC_READ, OPEN_EXISTING, kFailed,
       ERROR_FILE_NOT_FOUND, true},
      {"reading a read-only file", Call::kOpen, u"ro.zip", GENERIC_READ, OPEN_EXISTING, kSucceeds, ERROR_SUCCESS,
       true},
      {"writing a read-only file", Call::kOpen, u"ro.zip", GENERIC_WRITE, OPEN_EXISTING, kFailed,
       ERROR_ACCESS_DENIED, false},
      {"writing a read-only file through a link", Call::kOpen, u"to-ro.zip", GENERIC_WRITE, OPEN_ALWAYS, kFailed,
       ERROR_ACCESS_DENIED, false},
      {"replacing a read-only file", Call::kOpen, u"ro.zip", GENERIC_WRITE, CREATE_ALWAYS, kFailed,
       ERROR_ACCESS_DENIED, false},
      {"replacing a read-only file opened for reading", Call::kOpen, u"ro.zip", GENERIC_READ, CREATE_ALWAYS,
       kFailed, ERROR_ACCESS_DENIED, false},
      {"deleting a read-only file", Call::kDelete, u"ro.zip", 0, 0, kFailed, ERROR_ACCESS_DENIED, true},
      {"deleting a link to a read-only file", Call::kDelete, u"to-ro.zip", 0, 0, kFailed, ERROR_ACCESS_DENIED,
       true},
      {"deleting a link to nowhere", Call::kDelete, u"nowhere.zip", 0, 0, kFailed, ERROR_FILE_NOT_FOUND, true},
  };
  for (const Case& c : cases) {
#ifdef _WIN32
    if (!c.asWineRunsAsRoot) continue;
#endif
    SCOPED_TRACE(c.name);
    SetLastError(12345);
    std::uint32_t result = 0;
    switch (c.call) {
      case Call::kAttributes:
        result = GetFileAttributesW(Path(c.path).c_str());
        break;
      case Call::kOpen:
        result = static_cast<bool>(Open(Path(c.path), c.access, FILE_SHARE_READ, c.disposition));
        break;
      case Call::kDelete:
        result = DeleteFileW(Path(c.path).c_str());
        break;
    }
    EXPECT_EQ(result, c.attributes);
    if (c.error != ERROR_SUCCESS) {
      EXPECT_EQ(GetLastError(), c.error);
    }
  }
  std::string content;
  EXPECT_TRUE(ReadWholeFile(Path(u"ro.zip"), &content));
  EXPECT_EQ(content, "kept");

  // A link to nowhere is no file, but its name is taken: the file is made
  // where it leads, and the name was already there.
  SetLastError(12345);
  EXPECT_TRUE(Open(Path(u"nowhere.zip"), GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_TRUE(platform::testing::FileExists(Path(u"missing.zip")));
}

TEST_F(FileTest, ADriveThatIsNotReadyFailsEveryOperation) {
  // Windows says "path not found" for a missing drive; Wine says "file not
  // found" for some operations. Nothing relies on which.
  const auto notFound = [] {
    // Reads the last error of the thread, so it has to be called right after the failing
    // operation, with nothing in between that could set another.
    const std::uint32_t error = GetLastError();
    return error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND;
  };
  // Just a letter and a colon, with no backslash. The attributes are asked of this bare form,
  // while the other calls get a path below it.
  const std::u16string root = {platform::testing::UnmappedDriveLetter(), u':'};
  const std::u16string file = root + u"\\f.txt";
  EXPECT_FALSE(Open(file, GENERIC_WRITE, 0, CREATE_ALWAYS));
  EXPECT_TRUE(notFound());
  EXPECT_EQ(GetFileAttributesW(root.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(notFound());
  EXPECT_FALSE(CreateDirectoryW((root + u"\\d").c_str()));
  EXPECT_TRUE(notFound());
  EXPECT_FALSE(DeleteFileW(file.c_str()));
  EXPECT_TRUE(notFound());
}

TEST_F(FileTest, TheTemporaryFolderExistsEndsWithABackslashAndTakesFiles) {
  // With no buffer the call answers the room needed, including the terminating null. Even the
  // shortest possible answer, a drive root such as C:\, needs 4.
  const std::uint32_t room = GetTempPathW(0, nullptr);
  ASSERT_GT(room, 3u);
  std::u16string temp(room, u'\0');
  // With enough room the call answers the length without the null, hence one less than before. The
  // string is then cut to it, or its last character would be the null and not the backslash.
  const std::uint32_t length = GetTempPathW(room, temp.data());
  ASSERT_EQ(length, room - 1);
  temp.resize(length);
  EXPECT_EQ(temp.back(), u'\\');
  EXPECT_EQ(temp[1], u':');
  EXPECT_EQ(GetFileAttributesW(temp.c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);

  const std::u16string scratch = platform::testing::MakeScratchFolder();
  ASSERT_FALSE(scratch.empty());
  // Zero here means that the scratch folder's path starts with the temporary folder's path.
  EXPECT_EQ(scratch.compare(0, temp.size(), temp), 0);
  ASSERT_TRUE(platform::testing::WriteWholeFile(scratch + u"\\f", "x"));
  EXPECT_TRUE(platform::testing::FileExists(scratch + u"\\f"));
  EXPECT_NE(platform::testing::MakeScratchFolder(), scratch);
}

TEST_F(FileTest, NamesAreTrimmedAsWindowsTrimsThem) {
  // The last name of a path loses its trailing dots and spaces, any other
  // name its last dot: a folder whose name ends in a dot is out of reach.
  drive.MakeNativeFolder("dir");
  // The native calls keep names as they are spelled, trailing space or dots included. Each file
  // holds a different letter, so one byte tells which file an open reached.
  drive.MakeNativeFile("dir/f", "a");
  drive.MakeNativeFolder("sp ");
  drive.MakeNativeFile("sp /f", "b");
  drive.MakeNativeFile("file.zip", "c");
  drive.MakeNativeFolder("dd..");
  drive.MakeNativeFile("dd../f", "d");
  struct Case {
    const char16_t* path;
    const char* content;  // null: the open fails with error
    std::uint32_t error;
  };
  // In "dir.\f" the folder loses its one dot and is found. "dir..\f" still leaves "dir.", which
  // does not exist, and "dd..\f" leaves "dd.", although the folder is "dd..". In "dir. \f" the
  // name ends in a space, so no dot is dropped. The last name is trimmed further: "file.zip. ."
  // loses both dots and the space.
  const Case cases[] = {
      {u"dir.\\f", "a", 0},
      {u"dir\\f.", "a", 0},
      {u"sp \\f", "b", 0},
      {u"file.zip.", "c", 0},
      {u"file.zip ", "c", 0},
      {u"file.zip. .", "c", 0},
      {u"dir..\\f", nullptr, ERROR_PATH_NOT_FOUND},
      {u"dir. \\f", nullptr, ERROR_PATH_NOT_FOUND},
      {u"dd..\\f", nullptr, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    const std::string name = platform::testing::Utf8(c.path);
    unique_hfile file = Open(Path(c.path), GENERIC_READ, FILE_SHARE_READ);
    EXPECT_EQ(static_cast<bool>(file), c.content != nullptr) << name;
    if (!file) {
      EXPECT_EQ(GetLastError(), c.error) << name;
      continue;
    }
    char buffer[4] = {};
    std::uint32_t read = 0;
    EXPECT_TRUE(ReadFile(file.get(), buffer, 1, &read)) << name;
    EXPECT_EQ(std::string(buffer, read), c.content) << name;
  }
}

TEST_F(FileTest, DeviceNamesOpenWhatWineOpensForThem) {
  // Whatever the folder and the extension; each file holds two bytes, a
  // device none. (Serial ports are left out: what they open is the machine's.)
  constexpr std::uint32_t kErrorInvalidHandle = 6;
  struct Case {
    const char* name;
    bool opens;
    std::int64_t size;  // when it opens; else the error
  };
  // The part before the first dot decides, whatever its case and with spaces at its end ignored,
  // so "nul.tar.zip" and "nul .zip" are both the null device. "com0", "nulx" and "clock$" are no
  // device names here and open the ordinary file.
  const Case cases[] = {
      {"nul.zip", true, 0},
      {"NUL.ZIP", true, 0},
      {"nul .zip", true, 0},
      {"nul.tar.zip", true, 0},
      {"aux.zip", true, 0},
      {"con.zip", false, kErrorInvalidHandle},
      {"conin$.zip", false, kErrorInvalidHandle},
      {"prn.zip", false, ERROR_FILE_NOT_FOUND},
      {"lpt1.zip", false, ERROR_FILE_NOT_FOUND},
      {"com0.zip", true, 2},
      {"nulx.zip", true, 2},
      {"clock$.zip", true, 2},
  };
  // A real file stands behind each name, so the size tells what was opened: 2 is the file, 0 the
  // device. It also means that "prn.zip" is reported as not found although such a file was made.
  for (const Case& c : cases) drive.MakeNativeFile(c.name, "PK");
  for (const Case& c : cases) {
    unique_hfile file = Open(Path(platform::testing::Utf16(c.name).c_str()), GENERIC_READ, FILE_SHARE_READ);
    EXPECT_EQ(static_cast<bool>(file), c.opens) << c.name;
    if (!file) {
      EXPECT_EQ(GetLastError(), static_cast<std::uint32_t>(c.size)) << c.name;
      continue;
    }
    std::int64_t size = -1;
    EXPECT_TRUE(GetFileSizeEx(file.get(), &size)) << c.name;
    EXPECT_EQ(size, c.size) << c.name;
  }
}

TEST_F(FileTest, FifosAndDevicesOpenWithoutWaitingAndSocketsDoNotOpen) {
  // As Wine answers for them: a FIFO without a writer and a device open at
  // once and read as empty; a socket is no device; none has attributes.
  using Special = FixtureDrive::Special;
  constexpr std::uint32_t kErrorNoSuchDevice = 433;
  constexpr std::uint32_t kErrorInvalidParameter = 87;
  struct Case {
    const char* name;
    Special kind;
    bool opens;
  };
  const Case cases[] = {
      {"fifo.zip", Special::kFifo, true},
      {"device.zip", Special::kDevice, true},
      {"socket.zip", Special::kSocket, false},
  };
  for (const Case& c : cases) {
    drive.MakeSpecial(c.name, c.kind);
    const std::u16string path = Path(platform::testing::Utf16(c.name).c_str());
    for (std::uint32_t access : {GENERIC_READ, GENERIC_WRITE}) {
      SetLastError(0);
      // On a POSIX system a plain open of a FIFO waits for the other end. An open that waited
      // would show as a test that hangs at this line, not as a failed check.
      unique_hfile file = Open(path, access, FILE_SHARE_READ);
      EXPECT_EQ(static_cast<bool>(file), c.opens) << c.name << " " << access;
      if (!c.opens) {
        EXPECT_EQ(GetLastError(), kErrorNoSuchDevice) << c.name;
        continue;
      }
      // The handle of the other round has write access only, so reading through it would be
      // refused.
      if (access != GENERIC_READ) continue;
      std::int64_t size = -1;
      EXPECT_TRUE(GetFileSizeEx(file.get(), &size)) << c.name;
      EXPECT_EQ(size, 0) << c.name;
      char buffer[4];
      // Not zero at the start, so the check below shows that the read stored the count.
      std::uint32_t read = 99;
      EXPECT_TRUE(ReadFile(file.get(), buffer, sizeof buffer, &read)) << c.name;
      EXPECT_EQ(read, 0u) << c.name;
    }
    // The attributes are refused also for the FIFO and the device, which did open: a name without
    // attributes is not proof that an open will fail.
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << c.name;
    EXPECT_EQ(GetLastError(), kErrorInvalidParameter) << c.name;
  }
}

TEST_F(FileTest, OpensAndReadsAreCounted) {
  drive.MakeFile(u"f", "abc");
  const std::uint64_t opens = platform::testing::FileOpenCount();
  const std::uint64_t reads = platform::testing::FileReadCount();
  unique_hfile file = Open(Path(u"f"), GENERIC_READ, FILE_SHARE_READ);
  ASSERT_TRUE(file);
  EXPECT_FALSE(Open(Path(u"missing"), GENERIC_READ, FILE_SHARE_READ));
  char buffer[2];
  std::uint32_t done;
  const std::uint64_t bytes = platform::testing::FileReadBytes();
  for (int i = 0; i < 3; ++i) ReadFile(file.get(), buffer, sizeof buffer, &done);
  ReadFileAt(file.get(), 1, buffer, sizeof buffer, &done);
  EXPECT_EQ(platform::testing::FileOpenCount() - opens, 2u);
  EXPECT_EQ(platform::testing::FileReadCount() - reads, 4u);
  EXPECT_EQ(platform::testing::FileReadBytes() - bytes, 2u + 1u + 0u + 2u);
}

}  // namespace
