// Fixture drives of the host build: a fresh temporary folder mapped to a free
// letter, filled with the machine's own calls so that the tests' budgets of
// platform calls count only the code under test.
#include "platform/testing/FixtureDrive.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <cstring>

#include <fcntl.h>
#include <ftw.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/host/HostDrives.h"

namespace platform::testing {
namespace {

// Ends the test program at once. The errno it prints means something only when a system call has
// just failed, so call it before anything else can change errno.
[[noreturn]] void Broken(const char* what, const std::string& path) {
  std::fprintf(stderr, "fixture drive: %s %s: errno %d\n", what, path.c_str(), errno);
  std::abort();
}

// With root "/t/d", the relative name a\b.txt becomes "/t/d/a/b.txt".
std::string Native(const std::string& root, const std::u16string& relative) {
  std::string path = root + "/" + Utf8(relative);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// `from` is the root's length, so the search starts past the root's own slash and the root is
// never made. With "/t/a/b" and from 2, it makes "/t/a", then "/t/a/b".
void MakeFolders(const std::string& path, std::size_t from) {
  for (std::size_t slash = path.find('/', from + 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) Broken("cannot make", part);
    // No slash left means the whole path was just made. Stepping on from npos would wrap round to
    // 0 and start again.
    if (slash == std::string::npos) return;
  }
}

void MakeParents(const std::string& path, std::size_t from) {
  const std::size_t slash = path.rfind('/');
  // A file directly in the root has its last slash at `from`, and there is nothing to make.
  if (slash > from) MakeFolders(path.substr(0, slash), from);
}

// Returning 0 even when the removal fails keeps nftw going through the remaining entries.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  ::remove(path);
  return 0;
}

}  // namespace

FixtureDrive::FixtureDrive() : letter_(0) {
  const char* base = std::getenv("TMPDIR");
  native_ = std::string(base && *base ? base : "/tmp") + "/quorbel-drive-XXXXXX";
  // mkdtemp writes the chosen name over the X's in place, so native_ holds the real path from here
  // on.
  if (!::mkdtemp(native_.data())) Broken("cannot make", native_);
  // Letters held by other live drives are passed over, so several fixtures can exist side by side.
  for (char16_t letter = u'M'; letter <= u'Z'; ++letter) {
    if (!host::IsDriveMapped(letter)) {
      letter_ = letter;
      break;
    }
  }
  if (letter_ == 0) Broken("no free letter for", native_);
  host::MapDrive(letter_, native_);
}

// Contents go before their folder (FTW_DEPTH), since only an empty folder can be removed. Links
// are removed, not followed (FTW_PHYS), so what they point to outside stays.
FixtureDrive::~FixtureDrive() {
  host::UnmapDrive(letter_);
  ::nftw(native_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void FixtureDrive::MapToFile() {
  MakeFile(u"drive-file");
  host::MapDrive(letter_, Native(native_, u"drive-file"));
}

// native_ is unchanged: the Make methods still fill the temporary folder, and the destructor
// deletes that one, not nativeFolder.
void FixtureDrive::MapToFolder(const std::string& nativeFolder) { host::MapDrive(letter_, nativeFolder); }

void FixtureDrive::MakeFolder(const std::u16string& relative) {
  MakeFolders(Native(native_, relative), native_.size());
}

void FixtureDrive::MakeFile(const std::u16string& relative, const std::string& bytes) {
  const std::string path = Native(native_, relative);
  MakeParents(path, native_.size());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) Broken("cannot create", path);
  std::size_t done = 0;
  // write may take only part of the bytes, so the loop goes on from what is done. Empty bytes
  // leave an empty file.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) Broken("cannot write", path);
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

// The link holds the target's full native path, and the target need not exist yet. A name already
// taken gives false instead of an abort.
bool FixtureDrive::MakeFolderLink(const std::u16string& relative, const std::u16string& targetRelative) {
  const std::string path = Native(native_, relative);
  MakeParents(path, native_.size());
  return ::symlink(Native(native_, targetRelative).c_str(), path.c_str()) == 0;
}

// The name is used byte for byte, so it may hold a backslash or bytes that are not UTF-8. Its
// parent folder must exist already.
void FixtureDrive::MakeNativeFile(const std::string& nativeName, const std::string& bytes) {
  const std::string path = native_ + "/" + nativeName;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) Broken("cannot create", path);
  if (!bytes.empty() && ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    Broken("cannot write", path);
  ::close(fd);
}

void FixtureDrive::MakeNativeFolder(const std::string& nativeName) {
  const std::string path = native_ + "/" + nativeName;
  // Unlike MakeFolder, a folder that is already there ends the test.
  if (::mkdir(path.c_str(), 0777) != 0) Broken("cannot make", path);
}

// chmod ignores the umask, which trims the modes given at creation.
void FixtureDrive::SetNativeMode(const std::string& nativeName, unsigned mode) {
  const std::string path = native_ + "/" + nativeName;
  if (::chmod(path.c_str(), static_cast<mode_t>(mode)) != 0) Broken("cannot change the mode of", path);
}

// The target is stored as given: a relative one is resolved from the link's own folder.
void FixtureDrive::MakeLink(const std::string& nativeName, const std::string& target) {
  const std::string path = native_ + "/" + nativeName;
  if (::symlink(target.c_str(), path.c_str()) != 0) Broken("cannot link", path);
}

void FixtureDrive::MakeSpecial(const std::string& nativeName, Special kind) {
  const std::string path = native_ + "/" + nativeName;
  switch (kind) {
    case Special::kFifo:
      if (::mkfifo(path.c_str(), 0666) != 0) Broken("cannot make a FIFO", path);
      return;
    case Special::kDevice:
      // Making a device node takes privileges, so a link stands in: stat sees the device, lstat
      // the link.
      if (::symlink("/dev/null", path.c_str()) != 0) Broken("cannot link", path);
      return;
    case Special::kSocket: {
      sockaddr_un address = {};
      address.sun_family = AF_UNIX;
      // The terminating zero must fit too, so a path as long as sun_path is already too long.
      if (path.size() >= sizeof address.sun_path) Broken("socket path too long", path);
      std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      // It is bind that creates the socket's file.
      if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        Broken("cannot bind", path);
      ::close(fd);  // the socket's file stays
      return;
    }
  }
}

// Clears the write bits of owner, group and others and keeps the rest: 0644 becomes 0444.
bool MakeReadOnly(const std::u16string& path) {
  host::NativePath native;
  struct stat info;
  return host::ResolvePath(path.c_str(), &native) && ::stat(native.text, &info) == 0 &&
         ::chmod(native.text, info.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// An existing file at the target is replaced, as POSIX rename does.
bool RenameFile(const std::u16string& from, const std::u16string& to) {
  host::NativePath source, target;
  return host::ResolvePath(from.c_str(), &source) && host::ResolvePath(to.c_str(), &target) &&
         ::rename(source.text, target.text) == 0;
}

char16_t UnmappedDriveLetter() {
  // Below the fixture drives' letters first, so that a drive made later does
  // not take it.
  for (char16_t letter = u'L'; letter >= u'D'; --letter)
    if (!host::IsDriveMapped(letter)) return letter;
  // Downwards from Z, because the constructor takes the lowest free letter from M up.
  for (char16_t letter = u'Z'; letter >= u'M'; --letter)
    if (!host::IsDriveMapped(letter)) return letter;
  // Reached only when every letter from D to Z is mapped.
  return u'B';
}

}  // namespace platform::testing
