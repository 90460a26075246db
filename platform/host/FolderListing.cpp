// Folder listings over getdents64, in its order. The entry's kind comes from
// d_type; stat is called only where d_type cannot tell (unknown) and for
// links, to learn whether they point at a folder. Nothing is allocated per
// entry: names go straight from the machine's bytes into the caller's record.
// A folder below the root is opened without following a link in its place:
// a folder listed as a folder and swapped for a link before the walk comes
// back to it would otherwise lead the walk out of the drive, or round a loop.
// The listing reads the descriptor itself: opendir would add a stat, and
// fdopendir two more calls, to every folder.
#include "platform/FolderListing.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/File.h"
#include "platform/host/HostDrives.h"
#include "platform/host/HostErrors.h"
#include "platform/host/HostHandles.h"
#include "platform/host/HostUtf.h"

namespace platform {
namespace {

constexpr std::size_t kNameUnits = sizeof(FindData::name) / sizeof(FindData::name[0]) - 1;

struct FindObject : host::DescriptorObject {
  static constexpr host::HandleKind kKind = host::HandleKind::kFind;
  FindObject() : DescriptorObject(kKind) {}
  // What one read of the folder gave, and where the next entry starts. A
  // read takes some hundreds of entries; twice the room made the heap grow
  // and shrink at every level of a deep tree.
  std::size_t filled = 0;
  std::size_t next = 0;
  alignas(struct dirent64) char entries[16384];
  bool driveRoot = false;
  bool matchAll = true;
  char pattern[1024] = {};
};

bool IsDotEntry(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// What an entry that is not there, or no longer, gives: Wine leaves it out.
constexpr std::uint32_t kNoEntry = INVALID_FILE_ATTRIBUTES;

std::uint32_t LinkAttributes(int dir, const char* name) {
  // As Wine reports a link to a folder; a link to anything else is a file,
  // and a link that leads nowhere (or round a loop) is not listed at all.
  struct stat target;
  if (::fstatat(dir, name, &target, 0) != 0) return kNoEntry;
  return S_ISDIR(target.st_mode) ? FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT
                                 : FILE_ATTRIBUTE_ARCHIVE;
}

std::uint32_t Attributes(int dir, const struct dirent64* entry) {
  switch (entry->d_type) {
    case DT_DIR:
      return FILE_ATTRIBUTE_DIRECTORY;
    case DT_LNK:
      return LinkAttributes(dir, entry->d_name);
    case DT_UNKNOWN: {
      struct stat info;
      if (::fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return kNoEntry;
      if (S_ISLNK(info.st_mode)) return LinkAttributes(dir, entry->d_name);
      return S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    }
    default:
      return FILE_ATTRIBUTE_ARCHIVE;
  }
}

// The folder's listing. The root is the drive's own mapping and may be a
// link; any folder below it must still be a folder, not a link, when opened.
int OpenFolder(const host::NativePath& folder) {
  return ::open(folder.text, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (folder.driveRoot ? 0 : O_NOFOLLOW));
}

// The next entry of the folder; null at its end or on an error (errno says).
const struct dirent64* ReadEntry(FindObject* find) {
  if (find->next >= find->filled) {
    const ssize_t n = ::getdents64(find->fd, find->entries, sizeof find->entries);
    if (n <= 0) return nullptr;
    find->filled = static_cast<std::size_t>(n);
    find->next = 0;
  }
  const auto* entry = reinterpret_cast<const struct dirent64*>(find->entries + find->next);
  find->next += entry->d_reclen;
  return entry;
}

bool NextEntry(FindObject* find, FindData* data) {
  for (;;) {
    const struct dirent64* entry = ReadEntry(find);
    // A read of the folder that fails ends its listing as though nothing
    // were left, as under Wine, which tells no error for it.
    if (!entry) {
      SetLastError(host::kErrorNoMoreFiles);
      return false;
    }
    const char* name = entry->d_name;
    // A drive's root has no "." and "..", as on Windows.
    if (find->driveRoot && IsDotEntry(name)) continue;
    if (!find->matchAll && ::fnmatch(find->pattern, name, FNM_CASEFOLD) != 0) continue;
    // A name over the platform's limit could not be opened by its path.
    if (!host::NativeNameToUtf16(name, data->name, kNameUnits)) continue;
    data->attributes = Attributes(find->fd, entry);
    if (data->attributes == kNoEntry) continue;
    // Wine gives no tag, even with the reparse bit of a link to a folder.
    data->reparseTag = 0;
    // Wine hides what Unix hides.
    if (name[0] == '.' && !IsDotEntry(name)) data->attributes |= FILE_ATTRIBUTE_HIDDEN;
    return true;
  }
}

bool IsSeparator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

// "*" and "*.*" take every entry, as on Windows, where "*.*" also matches
// names without a dot.
bool MatchesAll(const char16_t* name) {
  return name[0] == u'*' && (name[1] == u'\0' || (name[1] == u'.' && name[2] == u'*' && name[3] == u'\0'));
}

}  // namespace

Handle FindFirstFileW(const char16_t* pattern, FindData* data) {
  if (!pattern || !data) {
    SetLastError(host::kErrorInvalidParameter);
    return INVALID_HANDLE_VALUE;
  }
  std::size_t length = 0;
  while (pattern[length]) ++length;
  // The folder is everything before the last separator ("X:*" lists the root).
  std::size_t split = length;
  while (split > 0 && !IsSeparator(pattern[split - 1])) --split;
  std::size_t folderLength = split > 0 ? split - 1 : (length >= 2 && pattern[1] == u':' ? 2 : 0);
  if (split == 0) split = folderLength;
  const char16_t* name = pattern + split;
  if (*name == u'\0') {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }

  host::NativePath folder;
  if (!host::ResolvePath(pattern, folderLength, &folder)) return INVALID_HANDLE_VALUE;

  auto* find = new FindObject;
  find->driveRoot = folder.driveRoot;
  find->matchAll = MatchesAll(name);
  if (!find->matchAll) {
    std::size_t n = 0;
    for (const char16_t* p = name; *p;) {
      const int bytes =
          n + 5 > sizeof find->pattern ? 0 : host::NativeNameBytes(&p, pattern + length, find->pattern + n);
      if (bytes == 0) {
        delete find;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
      }
      n += static_cast<std::size_t>(bytes);
    }
    find->pattern[n] = '\0';
  }
  find->fd = OpenFolder(folder);
  if (find->fd < 0) {
    const int error = errno;
    delete find;
    SetLastError(error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                     : host::OpenErrorFromErrno(error, folder.text));
    return INVALID_HANDLE_VALUE;
  }
  if (!NextEntry(find, data)) {
    // A folder with nothing to give is "not found".
    delete find;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return host::RegisterHandle(find);
}

bool FindNextFileW(Handle handle, FindData* data) {
  FindObject* find = host::Lookup<FindObject>(handle);
  if (!find) return false;
  return NextEntry(find, data);
}

bool FindClose(Handle handle) {
  FindObject* find = host::Lookup<FindObject>(handle);
  if (!find) return false;
  host::ReleaseHandle(find);
  return true;
}

}  // namespace platform
