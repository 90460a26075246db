// The folder walk: depth first, the window serviced and the progress shown
// at most once an interval, however fast the entries come.
//
// The walk keeps its levels on the heap rather than on the stack: a tree may
// be as deep as its paths allow (16,383 one-letter folders in the long form),
// and the 32-bit program's main thread has 2 MiB of stack. Each folder's
// listing is read whole, in the listing's order, and closed before any of its
// entries is dealt with, so at most one listing is open at any time whatever
// the depth (each open listing holds a descriptor under Wine). What the walk
// holds is the entries of the folders on the way down, no more: the buffers
// grow to the largest such set and are reused, not taken per entry.
#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "engine/DriveIdentity.h"
#include "engine/Scan.h"
#include "engine/ScanPacing.h"
#include "platform/File.h"
#include "platform/FileSystemRedirection.h"
#include "platform/FolderListing.h"
#include "platform/LongPath.h"

using namespace platform;

namespace {

bool IsDotOrDotDot(const char16_t* name) {
  return name[0] == u'.' && (name[1] == u'\0' || (name[1] == u'.' && name[2] == u'\0'));
}

bool HasZipExtension(const char16_t* name, std::size_t length) {
  if (length < 4) return false;
  const char16_t* tail = name + length - 4;
  return tail[0] == u'.' && (tail[1] == u'z' || tail[1] == u'Z') && (tail[2] == u'i' || tail[2] == u'I') &&
         (tail[3] == u'p' || tail[3] == u'P');
}

// Junctions, mount points and symbolic links lead elsewhere: a loop would
// never end, and what they point at is walked where it really is. A folder
// with the reparse bit and no tag is one too: Wine lists a Unix link to a
// folder so. Cloud (OneDrive), projected and deduplicated folders hold their
// own files and are walked.
bool IsLinkToFolder(const FindData& found) {
  if (!(found.attributes & FILE_ATTRIBUTE_DIRECTORY) || !(found.attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return false;
  return found.reparseTag == 0 || IsNameSurrogate(found.reparseTag);
}

// A file whose bytes are elsewhere, which an open or a read would download.
constexpr std::uint32_t kNotOnTheDrive =
    FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_RECALL_ON_OPEN | FILE_ATTRIBUTE_RECALL_ON_DATA_ACCESS;

// An entry read ahead: its attribute bits and its terminated name.
struct ListedEntry {
  std::uint32_t attributes;
  std::uint32_t nameAt;
  std::uint32_t nameUnits;
};

// A folder on the way down: its path's length and its own entries.
struct Level {
  std::size_t pathUnits;
  std::size_t firstEntry;
  std::size_t next;
  std::size_t end;
  std::size_t firstNameUnit;
};

// "\*" and the terminator after a folder's path.
constexpr std::size_t kPatternTail = 3;

class Walk {
 public:
  explicit Walk(const char16_t* top) {
    path_.assign(kLongPathPrefixUnits, u'\0');
    path_ += top;
    topUnits_ = path_.size() - kLongPathPrefixUnits;
    // Made once: the drive's identity is noted and asked there.
    top_ = path_ + u'\\';
    // Enough for the usual drive at once; deeper or wider ones grow them.
    path_.reserve(1024);
    levels_.reserve(64);
    entries_.reserve(1024);
    names_.reserve(16 * 1024);
  }

  // The path of the folder being walked, as the user knows it.
  const char16_t* folder() const { return path_.c_str() + kLongPathPrefixUnits; }
  std::size_t folderUnits() const { return path_.size() - kLongPathPrefixUnits; }
  bool empty() const { return levels_.empty(); }
  Level& level() { return levels_.back(); }
  const ListedEntry& entry(std::size_t index) const { return entries_[index]; }
  const char16_t* name(const ListedEntry& entry) const { return names_.data() + entry.nameAt; }

  // Reads the listing of the folder at the current path into a new level.
  // ERROR_SUCCESS when it was read to its end, else the error it stopped on;
  // `opened` tells whether it started (a level holds what it gave) or not.
  std::uint32_t Enter(bool* opened) {
    const std::size_t units = path_.size() - kLongPathPrefixUnits;
    path_ += u"\\*";
    const std::uint32_t result = Read(units + 2, opened);
    path_.resize(units + kLongPathPrefixUnits);
    return result;
  }

  // Goes down into the entry's folder: false, with the path unchanged, when
  // its path would be longer than even the long form takes.
  bool Descend(const char16_t* name, std::size_t nameUnits) {
    const std::size_t units = path_.size() + 1 + nameUnits;
    if (units + kPatternTail > kLongPathUnits) return false;
    path_ += u'\\';
    path_.append(name, nameUnits);
    return true;
  }

  // Leaves a level whose entries are done, and its folder.
  void Leave() {
    const Level done = levels_.back();
    levels_.pop_back();
    entries_.resize(done.firstEntry);
    names_.resize(done.firstNameUnit);
    path_.resize(levels_.empty() ? kLongPathPrefixUnits + topUnits_
                                 : kLongPathPrefixUnits + levels_.back().pathUnits);
  }
  // Back to the folder of the current level after a child that yielded nothing.
  void Ascend() { path_.resize(kLongPathPrefixUnits + levels_.back().pathUnits); }

  // The path that the walk holds, as the file functions take it: the long
  // form past the classic limit.
  const char16_t* systemPath() { return SystemPath(&path_[0], path_.size() - kLongPathPrefixUnits); }

  // The folder the walk started from, with a backslash, as the file functions take it.
  const char16_t* top() { return SystemPath(&top_[0], top_.size() - kLongPathPrefixUnits); }

 private:
  std::uint32_t Read(std::size_t patternUnits, bool* opened) {
    // The folder as it is on the drive, not as WoW64 shows it to a 32-bit
    // program: off for this listing only, which dispatches nothing.
    const unique_redirection_off unredirected;
    FindData found;
    unique_hfind find(FindFirstFileW(SystemPath(&path_[0], patternUnits), &found));
    *opened = static_cast<bool>(find);
    if (!find) {
      const std::uint32_t error = GetLastError();
      return error != ERROR_SUCCESS ? error : ERROR_PATH_NOT_FOUND;
    }
    const Level level = {patternUnits - 2, entries_.size(), entries_.size(), entries_.size(), names_.size()};
    do {
      // A link to a folder is neither walked nor counted.
      if (IsLinkToFolder(found)) continue;
      const std::size_t units = std::char_traits<char16_t>::length(found.name);
      entries_.push_back(
          {found.attributes, static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(units)});
      names_.insert(names_.end(), found.name, found.name + units + 1);
    } while (FindNextFileW(find.get(), &found));
    const std::uint32_t end = GetLastError();
    levels_.push_back(level);
    levels_.back().end = entries_.size();
    return end == ERROR_NO_MORE_FILES ? ERROR_SUCCESS : end;
  }

  // The path with room for the long form's prefix before it.
  std::u16string path_;
  std::size_t topUnits_;
  // The top with a backslash after it, behind the same room for the prefix.
  std::u16string top_;
  std::vector<Level> levels_;
  std::vector<ListedEntry> entries_;
  std::vector<char16_t> names_;
};

}  // namespace

ScanEnd Scan::ScanFolder(const char16_t* folder) {
  if (!folder) return ScanEnd::kFinished;

  Walk walk(folder);
  // Before the first listing: the drive that the walk reads is this one.
  m_drive.Note(walk.top());
  bool opened = false;
  const std::uint32_t listed = walk.Enter(&opened);
  // A root holding nothing fails to list as well (it has no "." entries),
  // with "file not found": the root itself is asked whether it is there.
  ScanEnd end = ScanEnd::kDriveUnread;
  if (opened) end = m_drive.AfterFailure(listed, m_foldersNotRead);
  else if (listed == ERROR_FILE_NOT_FOUND && m_drive.StillThere()) end = ScanEnd::kFinished;

  // The window is looked at, and the texts shown, once an interval has passed
  // since they last were: the clock is read once an entry.
  ScanPacing pacing(*this);
  Progress& progress = pacing.progress();
  while (end == ScanEnd::kFinished && !walk.empty()) {
    Level& level = walk.level();
    if (level.next == level.end) {
      walk.Leave();
      continue;
    }
    if (m_stop == 1) return ScanEnd::kStopped;
    // A copy: entering a folder below moves the entries.
    const ListedEntry entry = walk.entry(level.next++);

    const bool showDue = pacing.Tick();
    if (pacing.driveLost()) {
      end = ScanEnd::kDriveLost;
      break;
    }

    const char16_t* name = walk.name(entry);
    if (IsDotOrDotDot(name)) continue;

    if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) {
      progress.FolderMet(walk.folder(), walk.folderUnits());
      if (showDue) {
        progress.Show();
        pacing.Shown();
      }
      if (!walk.Descend(name, entry.nameUnits)) continue;
      // A listing that fails, or breaks off, below a drive that is still
      // there is that folder's own: it yields what it gave.
      const std::uint32_t error = walk.Enter(&opened);
      if (!opened) walk.Ascend();
      end = m_drive.AfterFailure(error, m_foldersNotRead);
      continue;
    }

    ++m_fileCount;
    const bool zip = HasZipExtension(name, entry.nameUnits);
    if (zip) {
      ++m_zipCount;
      progress.ZipMet(name, entry.nameUnits);
    }
    if (showDue) {
      progress.Show();
      pacing.Shown();
    }
    if (zip && (entry.attributes & kNotOnTheDrive)) {
      // Counted, and never opened: the user's disk is not filled for a table.
      ++m_archivesNotRead;
    } else if (zip) {
      // Opened by the path the walk holds, in the form the file functions
      // take. Past even the long form's limit it cannot be opened at all.
      if (!walk.Descend(name, entry.nameUnits)) {
        ++m_archivesNotRead;
        continue;
      }
      const ScanEnd analyzed = AnalyzeArchive(walk.systemPath());
      walk.Ascend();
      // Once memory ran short the walk still counts, and reads no more.
      if (analyzed != ScanEnd::kOutOfMemory) end = analyzed;
    }
  }
  // A walk that met no failure may still have read another drive put at the
  // letter.
  if (end == ScanEnd::kFinished && m_drive.Lost()) end = ScanEnd::kDriveLost;
  // A stop raised at the last entry is seen here. A shortage is told over
  // the drive: the report that it cut short is the scan's end either way.
  if (m_stop == 1) return ScanEnd::kStopped;
  return m_outOfMemory ? ScanEnd::kOutOfMemory : end;
}
