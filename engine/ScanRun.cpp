// One scan, from Start to its closing box, and the two ways of ending it early.
#include <cstddef>
#include <new>

#include "app/QuorbelDlg.h"
#include "archive/ZipReadAhead.h"
#include "engine/FormatBounded.h"
#include "platform/File.h"
#include "platform/MemoryShortage.h"
#include "platform/WinApp.h"
#include "platform/Window.h"

using namespace platform;

namespace {

// The standard containers under the texts report a lack of memory by
// throwing (the table and the reader note it themselves). This is where
// the walk's own throw is caught and noted, so that it ends the scan as a
// report that cannot be written does, and the program goes on.
template <typename Step>
ScanEnd NotingShortage(Step step) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
    return ScanEnd::kOutOfMemory;
  }
}

// Leaves no partial report behind: the file is emptied through the handle
// that wrote it, which works while another program has it open for reading
// (a deletion would not), and keeps the path that the dialog shows naming a
// file that Open can show. Only when that fails is the file removed.
void EmptyReport(unique_hfile& file, const CString& path) {
  if (SetFilePointerEx(file.get(), 0, nullptr, FILE_BEGIN) && SetEndOfFile(file.get())) return;
  file.reset();
  DeleteFileW(path);
}

// The box of each end: a text of the string table, in the user's language,
// with what it is about on a line of its own; or the fixed "Finished"; or
// none after a stop, as the dialog is ending.
enum class Box { kNone, kFinished, kAboutDrive, kAboutReport };
struct EndBox {
  ScanEnd end;
  Box box;
  UINT textId;
};
constexpr EndBox kEndBoxes[] = {
    {ScanEnd::kFinished, Box::kFinished, 0},
    {ScanEnd::kStopped, Box::kNone, 0},
    {ScanEnd::kDriveUnread, Box::kAboutDrive, IDS_DRIVE_UNREAD},
    {ScanEnd::kDriveLost, Box::kAboutDrive, IDS_DRIVE_NOT_READ_TO_END},
    {ScanEnd::kOutOfMemory, Box::kAboutReport, IDS_REPORT_NO_MEMORY},
    {ScanEnd::kReportNotWritten, Box::kAboutReport, IDS_REPORT_UNWRITTEN},
};

constexpr bool EveryEndHasItsRow() {
  if (sizeof kEndBoxes / sizeof kEndBoxes[0] != static_cast<std::size_t>(kScanEndCount)) return false;
  for (int i = 0; i < kScanEndCount; ++i)
    if (static_cast<int>(kEndBoxes[i].end) != i) return false;
  return true;
}
static_assert(EveryEndHasItsRow(), "one row per end, in the order of the ends");

void Say(ScanEnd end, const char16_t* root, const CString& reportPath, std::int32_t foldersNotRead,
         std::int32_t archivesNotRead) {
  const EndBox& row = kEndBoxes[static_cast<int>(end)];
  if (row.box == Box::kNone) return;
  CString text;
  if (row.box == Box::kFinished) {
    text = u"Finished";
  } else {
    text.LoadString(row.textId);
    text += u"\r\n";
    text += row.box == Box::kAboutDrive ? root : reportPath.GetString();
  }
  // What was passed over for being in use, online only or failing is said,
  // so that no box claims more of the drive than was read.
  if (foldersNotRead != 0 || archivesNotRead != 0) {
    CString format;
    format.LoadString(IDS_ITEMS_NOT_READ);
    CString line;
    line.Format(format, foldersNotRead, archivesNotRead);
    text += u"\r\n";
    text += line;
  }
  AfxMessageBox(text, MB_OK, 0);
}

}  // namespace

void CQuorbelDlg::OnStart() {
  // Each scan its own drive: nothing of an earlier one, nor its shortage.
  m_stats.RemoveAll();
  ForgetMemoryShortage();
  m_fileCount = 0;
  m_zipCount = 0;
  m_foldersNotRead = 0;
  m_archivesNotRead = 0;
  // The texts show this scan's figures alone, from nothing: the walk shows
  // only what changed.
  m_staticTotalFiles.SetWindowText(u"0");
  m_staticZipCount.SetWindowText(u"0");
  m_staticScannedFile.SetWindowText(u"");
  m_staticFolder.SetWindowText(u"");

  CString drive;
  m_comboDrive.GetLBText(static_cast<int>(m_comboDrive.SendMessage(CB_GETCURSEL)), drive);
  char16_t root[MAX_PATH];
  FormatBounded(root, MAX_PATH, u"%s:", drive.GetString());

  DeleteFileW(m_reportPath);
  m_reportFile.reset(
      CreateFileW(m_reportPath, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));

  m_comboDrive.EnableWindow(FALSE);
  m_btnStart.EnableWindow(FALSE);
  m_btnOpen.EnableWindow(FALSE);

  // The threads that read the archives' local headers ahead, for this scan.
  ScanEnd end = NotingShortage([&] {
    const ZipReadThreads readThreads;
    return ScanFolder(root);
  });

  m_btnStart.EnableWindow(TRUE);
  m_comboDrive.EnableWindow(TRUE);
  m_btnOpen.EnableWindow(TRUE);

  // The table keeps what it had when a new key found no memory, the reader
  // skips an archive that it had no memory to read, and a handler that the
  // walk ran left its message unanswered: a report would leave things out.
  // Memory that runs out while the report is written leaves it unwritten too.
  ScanEnd reported = ScanEnd::kReportNotWritten;
  if (m_reportFile) {
    reported = MemoryRanShort() ? ScanEnd::kOutOfMemory : NotingShortage([&] { return WriteReport(); });
    if (reported != ScanEnd::kFinished && MemoryRanShort()) reported = ScanEnd::kOutOfMemory;
    if (reported != ScanEnd::kFinished) EmptyReport(m_reportFile, m_reportPath);
  }
  m_reportFile.reset();

  // The walk's end is told, even over a report that failed: an unread drive
  // because the report holds nothing of it, a lost one because it holds
  // what was read before the drive went. A walk that finished, or ran short
  // (which left the report unwritten), ends as its report did: a report that
  // could not even be created is said to be unwritten, whatever memory did.
  if (end == ScanEnd::kFinished || end == ScanEnd::kOutOfMemory) end = reported;
  Say(end, root, m_reportPath, m_foldersNotRead, m_archivesNotRead);
}

void CQuorbelDlg::OnOK() {
  m_stop = 1;
  CDialog::OnOK();
}

void CQuorbelDlg::OnClose() {
  m_stop = 1;
  m_reportFile.reset();
  Default();
}
