#include "platform/host/HostDrives.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <ftw.h>
#include <stdio.h>
#include <unistd.h>

#include "platform/File.h"
#include "platform/LongPath.h"
#include "platform/host/HostErrors.h"
#include "platform/host/HostUtf.h"

namespace platform::host {
namespace {

struct DriveTable {
  std::string folders[26];
  bool mapped[26] = {};
  bool scratchDecided = false;  // C: was made or set by hand: no more automatic mapping
  std::string scratch;
};

DriveTable& Table() {
  static DriveTable table;
  return table;
}

int Slot(char16_t letter) {
  if (letter >= u'a' && letter <= u'z') return letter - u'a';
  if (letter >= u'A' && letter <= u'Z') return letter - u'A';
  return -1;
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  ::remove(path);
  return 0;
}

void RemoveScratch() {
  DriveTable& table = Table();
  if (!table.scratch.empty()) nftw(table.scratch.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// C: holds the temporary folder; a private one per process keeps parallel
// test programs and the machine's own files apart.
void MapScratchDrive() {
  DriveTable& table = Table();
  table.scratchDecided = true;
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/quorbel-c-XXXXXX";
  if (!mkdtemp(pattern.data())) return;
  table.scratch = pattern;
  std::atexit(RemoveScratch);
  table.folders[2] = pattern;
  table.mapped[2] = true;
}

const std::string* Folder(int slot) {
  DriveTable& table = Table();
  if (slot == 2 && !table.scratchDecided) MapScratchDrive();
  return table.mapped[slot] ? &table.folders[slot] : nullptr;
}

bool IsSeparator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

// Characters that Windows refuses in a file name. A colon past the drive is
// let through, as Wine opens a file whose name holds one.
bool IsForbidden(char16_t unit) {
  return unit < 0x20 || unit == u'<' || unit == u'>' || unit == u'"' || unit == u'|' || unit == u'?' ||
         unit == u'*';
}

}  // namespace

bool MapDrive(char16_t letter, const std::string& folder) {
  const int slot = Slot(letter);
  if (slot < 0) return false;
  DriveTable& table = Table();
  if (slot == 2) table.scratchDecided = true;
  std::string clean = folder;
  while (!clean.empty() && clean.back() == '/') clean.pop_back();
  table.folders[slot] = clean;
  table.mapped[slot] = true;
  return true;
}

void UnmapDrive(char16_t letter) {
  const int slot = Slot(letter);
  if (slot < 0) return;
  DriveTable& table = Table();
  if (slot == 2) table.scratchDecided = true;
  table.folders[slot].clear();
  table.mapped[slot] = false;
}

bool IsDriveMapped(char16_t letter) {
  const int slot = Slot(letter);
  return slot >= 0 && Folder(slot) != nullptr;
}

namespace {

// endsPath: the last component ends the whole path, rather than a folder
// part that more follows.
bool Resolve(const char16_t* path, std::size_t length, bool endsPath, NativePath* out) {
  out->length = 0;
  out->text[0] = '\0';
  out->driveRoot = false;
  if (!path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  // Windows takes a path past the classic limit only in the long form, and
  // that form up to its own limit; the whole text counts (for a listing, the
  // pattern too). Wine takes both, so this is where a walk that forgets the
  // long form is seen.
  const std::size_t whole = std::char_traits<char16_t>::length(path);
  const bool longForm = whole >= kLongPathPrefixUnits &&
                        std::char_traits<char16_t>::compare(path, kLongPathPrefix, kLongPathPrefixUnits) == 0;
  if (longForm ? whole >= kLongPathUnits : NeedsLongForm(whole)) {
    SetLastError(longForm ? kErrorFilenameTooLong : ERROR_PATH_NOT_FOUND);
    return false;
  }
  if (longForm) {
    path += kLongPathPrefixUnits;
    length = length > kLongPathPrefixUnits ? length - kLongPathPrefixUnits : 0;
  }
  if (length < 2 || path[1] != u':' || Slot(path[0]) < 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  const std::string* folder = Folder(Slot(path[0]));
  if (!folder) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  const std::size_t base = folder->size();
  if (base + 1 >= NativePath::kCapacity) {
    SetLastError(kErrorFilenameTooLong);
    return false;
  }
  std::memcpy(out->text, folder->data(), base);
  std::size_t n = base;

  const char16_t* p = path + 2;
  const char16_t* end = path + length;
  // The long form hands the names over as they are: only a backslash
  // separates them, and none is trimmed or taken as a step.
  const auto separates = [longForm](char16_t unit) { return longForm ? unit == u'\\' : IsSeparator(unit); };
  while (p < end) {
    while (p < end && separates(*p)) ++p;
    const char16_t* start = p;
    while (p < end && !separates(*p)) ++p;
    const std::size_t units = static_cast<std::size_t>(p - start);
    if (units == 0) continue;
    const bool here = units == 1 && start[0] == u'.';
    const bool up = units == 2 && start[0] == u'.' && start[1] == u'.';
    if (longForm && (here || up)) {
      SetLastError(kErrorInvalidName);
      return false;
    }
    if (here) continue;
    if (up) {
      while (n > base && out->text[n - 1] != '/') --n;
      if (n > base) --n;
      continue;
    }
    // Windows trims names as it parses a path (Wine alike): the name that
    // ends it loses its trailing dots and spaces, any other its last dot.
    const char16_t* stop = p;
    if (longForm) {
      // taken as it stands
    } else if (endsPath && p == end) {
      while (stop > start && (stop[-1] == u'.' || stop[-1] == u' ')) --stop;
      if (stop == start) continue;  // nothing left: the folder itself
    } else if (stop[-1] == u'.') {
      --stop;
      if (stop - start == 2 && start[0] == u'.' && start[1] == u'.') {
        SetLastError(kErrorInvalidName);
        return false;
      }
    }
    if (n + 1 >= NativePath::kCapacity) {
      SetLastError(kErrorFilenameTooLong);
      return false;
    }
    out->text[n++] = '/';
    for (const char16_t* q = start; q < stop;) {
      if (IsForbidden(*q)) {
        SetLastError(kErrorInvalidName);
        return false;
      }
      const int bytes = NativeNameBytes(&q, stop, out->text + n);
      if (n + static_cast<std::size_t>(bytes) >= NativePath::kCapacity) {
        SetLastError(kErrorFilenameTooLong);
        return false;
      }
      // A lone surrogate that stands for no byte: no host file has it.
      if (bytes == 0) {
        SetLastError(kErrorInvalidName);
        return false;
      }
      n += static_cast<std::size_t>(bytes);
    }
  }
  out->driveRoot = n == base;
  if (n == 0) out->text[n++] = '/';  // a drive mapped to the machine's root
  out->text[n] = '\0';
  out->length = n;
  return true;
}

}  // namespace

bool ResolvePath(const char16_t* path, std::size_t length, NativePath* out) {
  return Resolve(path, length, false, out);
}

bool ResolvePath(const char16_t* path, NativePath* out) {
  return Resolve(path, path ? std::char_traits<char16_t>::length(path) : 0, true, out);
}

}  // namespace platform::host
