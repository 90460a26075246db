// One scan, from Start to its closing box, and the two ways of ending it early.
#include "app/QuorbelDlg.h"
#include "engine/FormatBounded.h"
#include "platform/File.h"
#include "platform/WinApp.h"
#include "platform/Window.h"

using namespace platform;

void CQuorbelDlg::OnStart() {
  m_fileCount = 0;
  m_zipCount = 0;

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

  ScanFolder(root);

  m_btnStart.EnableWindow(TRUE);
  m_comboDrive.EnableWindow(TRUE);
  m_btnOpen.EnableWindow(TRUE);

  const bool reportWritten = WriteReport();
  m_reportFile.reset();

  if (m_stop != 0) return;
  if (reportCreated && reportWritten) {
    AfxMessageBox(u"Finished", MB_OK, 0);
  } else {
    // "Finished" would claim a report that is not there.
    CString text(u"The report could not be written:\r\n");
    text += m_reportPath;
    AfxMessageBox(text, MB_OK, 0);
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
