// Open: shows the report in the program the system associates with .html
// files, found through a probe file of that type.
#include "app/QuorbelDlg.h"
#include "engine/FormatBounded.h"
#include "platform/File.h"
#include "platform/Shell.h"
#include "platform/UniqueHandle.h"

using namespace platform;

namespace {

// The shell's allocator, released when the owner goes.
struct ShellAllocatorTraits {
  using pointer = ShellAllocator;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer allocator) noexcept { ShellAllocatorRelease(allocator); }
};
using unique_shell_allocator = unique_any<ShellAllocatorTraits>;

// An item-identifier list, freed by the allocator that outlives it.
class ItemIdListOwner {
 public:
  explicit ItemIdListOwner(ShellAllocator allocator) : allocator_(allocator) {}
  ~ItemIdListOwner() {
    if (list_) ShellAllocatorFree(allocator_, list_);
  }
  ItemIdListOwner(const ItemIdListOwner&) = delete;
  ItemIdListOwner& operator=(const ItemIdListOwner&) = delete;
  ItemIdList* put() { return &list_; }
  ItemIdList get() const { return list_; }

 private:
  ShellAllocator allocator_;
  ItemIdList list_ = nullptr;
};

// The probe path lives in a buffer of MAX_PATH, filled with one unit less.
constexpr std::size_t kProbeCapacity = MAX_PATH - 1;
constexpr std::intptr_t kShellSuccessAbove = 32;

}  // namespace

void CQuorbelDlg::OnOpenReport() {
  CString reportPath = m_scan.m_reportPath;
  OpenReportInViewer(reportPath);
}

BOOL CQuorbelDlg::GetSpecialFolderPath(int folder, char16_t* path, int capacity) {
  unique_shell_allocator allocator;
  {
    ShellAllocator raw = nullptr;
    if (SHGetMalloc(&raw) < 0) {
      FormatBounded(path, static_cast<std::size_t>(capacity), u"");
      return FALSE;
    }
    allocator.reset(raw);
  }
  ItemIdListOwner list(allocator.get());
  if (SHGetSpecialFolderLocation(nullptr, folder, list.put()) < 0) {
    FormatBounded(path, static_cast<std::size_t>(capacity), u"");
    return FALSE;
  }
  char16_t found[MAX_PATH] = {};
  if (!SHGetPathFromIDListW(list.get(), found)) {
    FormatBounded(path, static_cast<std::size_t>(capacity), u"");
    return FALSE;
  }
  FormatBounded(path, static_cast<std::size_t>(capacity), u"%s", found);
  return TRUE;
}

void CQuorbelDlg::OpenReportInViewer(CString reportPath) {
  char16_t folder[MAX_PATH] = {};
  char16_t probePath[MAX_PATH] = {};
  char16_t viewerPath[MAX_PATH] = {};

  if (!GetSpecialFolderPath(CSIDL_APPDATA, folder, MAX_PATH)) FormatBounded(folder, MAX_PATH, u"C:\\");
  // The backslash even after a folder text that ends in one; the whole is cut
  // to the probe's capacity. A folder that fills that capacity has no room
  // after it and stays the probe path as it is: no probe is made of it.
  if (std::char_traits<char16_t>::length(folder) >= kProbeCapacity)
    FormatBounded(probePath, MAX_PATH, u"%s", folder);
  else FormatBounded(probePath, kProbeCapacity, u"%s\\qorbeltp.html", folder);

  bool launched = false;
  std::uint32_t probeError = 0;
  {
    unique_hfile probe(CreateFileW(probePath, GENERIC_WRITE, 0, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL));
    probeError = GetLastError();
    if (probe) {
      probe.reset();
      // Quoted, so that a report path with blanks reaches the viewer as one
      // argument.
      CString parameters(u"\"");
      parameters += reportPath;
      parameters += u"\"";
      if (FindExecutableW(probePath, nullptr, viewerPath) > kShellSuccessAbove && viewerPath[0] != 0 &&
          ShellExecuteW(nullptr, u"open", viewerPath, parameters, nullptr, SW_SHOWNORMAL) > kShellSuccessAbove) {
        launched = true;
      }
    }
  }

  if (launched) {
    // Only a probe this call made goes again; one found here stays.
    if (probeError != ERROR_ALREADY_EXISTS) DeleteFileW(probePath);
    return;
  }
  // One more request on the report itself, with the default verb of its
  // type: whatever the user's .html program registered (a browser may have
  // no plain program to find). Nothing depends on its outcome.
  ShellExecuteW(nullptr, nullptr, reportPath, nullptr, nullptr, SW_SHOW);
}
