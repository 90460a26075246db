// The dialog's side of a scan: Start, its two ways of ending early, and the
// view the scan shows its progress through.
#include "app/QuorbelDlg.h"
#include "engine/FormatBounded.h"
#include "platform/WinApp.h"
#include "platform/Window.h"

using namespace platform;

void CQuorbelDlg::OnStart() {
  CString drive;
  m_comboDrive.GetLBText(static_cast<int>(m_comboDrive.SendMessage(CB_GETCURSEL)), drive);
  char16_t root[MAX_PATH];
  FormatBounded(root, MAX_PATH, u"%s:", drive.GetString());

  m_comboDrive.EnableWindow(FALSE);
  m_btnStart.EnableWindow(FALSE);
  m_btnOpen.EnableWindow(FALSE);
  const ScanEnd end = m_scan.Run(root);
  m_btnStart.EnableWindow(TRUE);
  m_comboDrive.EnableWindow(TRUE);
  m_btnOpen.EnableWindow(TRUE);

  const CString text =
      ClosingBoxText(end, root, m_scan.m_reportPath, m_scan.m_foldersNotRead, m_scan.m_archivesNotRead);
  if (!text.IsEmpty()) AfxMessageBox(text, MB_OK, 0);
}

void CQuorbelDlg::OnOK() {
  m_scan.Stop();
  CDialog::OnOK();
}

void CQuorbelDlg::OnClose() {
  m_scan.Stop();
  m_scan.m_reportFile.reset();
  Default();
}

void CQuorbelDlg::ShowProgress(ProgressText which, const char16_t* text) {
  switch (which) {
    case ProgressText::kTotalFiles:
      m_staticTotalFiles.SetWindowText(text);
      break;
    case ProgressText::kFolder:
      m_staticFolder.SetWindowText(text);
      break;
    case ProgressText::kScannedFile:
      m_staticScannedFile.SetWindowText(text);
      break;
    case ProgressText::kZipCount:
      m_staticZipCount.SetWindowText(text);
      break;
  }
}

bool CQuorbelDlg::TakeWaitingMessage() {
  Message message;
  if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;
  if (message.message == WM_QUIT) {
    // A quit request ends the scan like a stop, and is handed on to the
    // dialog's own loop so that the program still ends.
    m_scan.Stop();
    PostQuitMessage(static_cast<int>(message.wParam));
    return false;
  }
  DispatchMessageW(&message);
  return true;
}
