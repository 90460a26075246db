// The folder walk: depth first, one pending message per directory entry.
#include <cstdint>

#include "app/QuorbelDlg.h"
#include "engine/FormatBounded.h"
#include "platform/File.h"
#include "platform/FolderListing.h"
#include "platform/Text.h"
#include "platform/Window.h"

using namespace platform;

namespace {

// A path and "\*" or "\name" within the platform's 260-unit path limit.
constexpr std::size_t kPathUnits = MAX_PATH;

bool IsDotOrDotDot(const char16_t* name) {
  return name[0] == u'.' && (name[1] == u'\0' || (name[1] == u'.' && name[2] == u'\0'));
}

bool HasZipExtension(const char16_t* name, std::size_t length) {
  if (length < 4) return false;
  const char16_t* tail = name + length - 4;
  return tail[0] == u'.' && (tail[1] == u'z' || tail[1] == u'Z') && (tail[2] == u'i' || tail[2] == u'I') &&
         (tail[3] == u'p' || tail[3] == u'P');
}

}  // namespace

int CQuorbelDlg::ScanFolder(const char16_t* folder) {
  if (!folder) return 0;

  // Room for a folder path of the full 260 units, "\*" and the terminator.
  char16_t pattern[kPathUnits + 3];
  if (FormatBounded(pattern, sizeof pattern / sizeof pattern[0], u"%s\\*", folder) != S_OK)
    return static_cast<int>(ERROR_PATH_NOT_FOUND);

  FindData entry;
  unique_hfind find(FindFirstFileW(pattern, &entry));
  if (!find) {
    const std::uint32_t error = GetLastError();
    return error != ERROR_SUCCESS ? static_cast<int>(error) : static_cast<int>(ERROR_PATH_NOT_FOUND);
  }

  Message message;
  char16_t child[kPathUnits + 1];
  char16_t count[10];
  do {
    if (m_stop == 1) return 0;

    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // A quit request ends the scan like a stop, and is handed on to the
        // dialog's own loop so that the program still ends.
        m_stop = 1;
        PostQuitMessage(static_cast<int>(message.wParam));
      } else {
        DispatchMessageW(&message);
      }
    }

    if (IsDotOrDotDot(entry.name)) continue;

    if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) {
      // Junctions and links are not followed: a loop would never end, and
      // what they point at is walked where it really is.
      if (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
      m_staticFolder.SetWindowText(folder);
      // A cut path would name another folder, or none: such a child is left out.
      if (FormatBoundedBytes(child, sizeof child, u"%s\\%s", folder, entry.name) != S_OK) continue;
      ScanFolder(child);
      continue;
    }

    ++m_fileCount;
    FormatBounded(count, 10, u"%d", m_fileCount);
    m_staticTotalFiles.SetWindowText(count);

    const std::size_t length = TextLength(entry.name);
    if (HasZipExtension(entry.name, length)) {
      ++m_zipCount;
      FormatBounded(count, 10, u"%d", m_zipCount);
      m_staticZipCount.SetWindowText(count);
      m_staticScannedFile.SetWindowText(entry.name);
      AnalyzeArchive(folder, entry.name);
    }
  } while (FindNextFileW(find.get(), &entry));
  return 0;
}
