// One scan, from Start to its closing box, and the two ways of ending it early.
#include <cstdint>
#include <new>

#include "app/QuorbelDlg.h"
#include "engine/FolderPresence.h"
#include "engine/FormatBounded.h"
#include "platform/File.h"
#include "platform/MemoryShortage.h"
#include "platform/WinApp.h"
#include "platform/Window.h"

using namespace platform;

namespace {

// Whether the root's failed listing means that the drive could not be read.
// A root holding nothing fails to list as well (it has no "." entries), with
// "file not found": the root itself is asked whether it is there.
bool DriveCouldNotBeRead(const char16_t* root, int listing) {
  if (listing == 0 || listing == CQuorbelDlg::kDriveLost) return false;
  if (static_cast<std::uint32_t>(listing) != ERROR_FILE_NOT_FOUND) return true;
  char16_t folder[MAX_PATH + 1];
  if (FormatBounded(folder, sizeof folder / sizeof folder[0], u"%s\\", root) != S_OK) return true;
  return !FolderIsThere(folder);
}

// The standard containers under the texts report a lack of memory by
// throwing (the table and the reader note it themselves). This is where
// the walk's own throw is caught and noted, so that it ends the scan as a
// report that cannot be written does, and the program goes on.
template <typename Step>
void NotingShortage(Step step) {
  try {
    step();
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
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

// A box of a text of the string table, in the user's language, with what it
// is about on a line of its own.
void SayAbout(UINT textId, const char16_t* subject) {
  CString text;
  text.LoadString(textId);
  text += u"\r\n";
  text += subject;
  AfxMessageBox(text, MB_OK, 0);
}

}  // namespace

void CQuorbelDlg::OnStart() {
  // A shortage of an earlier scan is over, but a table that left an entry
  // out then is still short of it.
  ForgetMemoryShortage();
  if (m_stats.OutOfMemory()) NoteMemoryShortage();
  m_fileCount = 0;
  m_zipCount = 0;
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
  const bool reportCreated = static_cast<bool>(m_reportFile);

  m_comboDrive.EnableWindow(FALSE);
  m_btnStart.EnableWindow(FALSE);
  m_btnOpen.EnableWindow(FALSE);

  int listing = 0;
  // The table keeps what it had when a new key found no memory, the reader
  // skips an archive that it had no memory to read, and a handler that the
  // walk ran left its message unanswered: a report would leave things out.
  NotingShortage([&] { listing = ScanFolder(root); });
  const bool outOfMemory = MemoryRanShort();
  const bool driveUnread = !outOfMemory && DriveCouldNotBeRead(root, listing);
  const bool driveLost = !outOfMemory && listing == kDriveLost;

  m_btnStart.EnableWindow(TRUE);
  m_comboDrive.EnableWindow(TRUE);
  m_btnOpen.EnableWindow(TRUE);

  // Memory that runs out while the report is written leaves it unwritten.
  bool reportWritten = false;
  if (!outOfMemory) NotingShortage([&] { reportWritten = WriteReport(); });
  const bool noMemory = MemoryRanShort();
  if (m_reportFile && !reportWritten) EmptyReport(m_reportFile, m_reportPath);
  m_reportFile.reset();

  if (m_stop != 0) return;
  if (driveUnread) {
    // Said before a failed report: the scan read nothing of this drive, so
    // whatever the report holds is not its result.
    SayAbout(IDS_DRIVE_UNREAD, root);
  } else if (driveLost) {
    // The report holds what was read before the drive went away: not the
    // drive's result, whether it could be written or not.
    SayAbout(IDS_DRIVE_NOT_READ_TO_END, root);
  } else if (reportCreated && reportWritten) {
    AfxMessageBox(u"Finished", MB_OK, 0);
  } else {
    // "Finished" would claim a report that is not there.
    SayAbout(reportCreated && noMemory ? IDS_REPORT_NO_MEMORY : IDS_REPORT_UNWRITTEN, m_reportPath);
  }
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
