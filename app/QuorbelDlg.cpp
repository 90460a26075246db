#include "app/QuorbelDlg.h"

#include "platform/File.h"
#include "platform/Window.h"

using namespace platform;

BEGIN_MESSAGE_MAP(CQuorbelDlg, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_START, OnStart)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CQuorbelDlg::CQuorbelDlg(CWnd* parent) : CDialog(IDD_MAIN_DIALOG, parent) {
  // The report goes to the temporary folder, or to C:\ when there is none.
  char16_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  if (GetFileAttributesW(temp) == INVALID_FILE_ATTRIBUTES) {
    m_reportPath = u"C:\\Quorbel.html";
  } else {
    m_reportPath = temp;
    m_reportPath.TrimRight(u"\\");
    m_reportPath += u"\\Quorbel.html";
  }
}

CQuorbelDlg::~CQuorbelDlg() = default;

void CQuorbelDlg::DoDataExchange(CDataExchange* exchange) {
  DDX_Control(exchange, IDC_BUTTON_OPEN, m_btnOpen);
  DDX_Control(exchange, IDC_BUTTON_START, m_btnStart);
  DDX_Control(exchange, IDC_STATIC_TOTAL_FILES, m_staticTotalFiles);
  DDX_Control(exchange, IDC_STATIC_FOLDER, m_staticFolder);
  DDX_Control(exchange, IDC_STATIC_SCANNED_FILE, m_staticScannedFile);
  DDX_Control(exchange, IDC_STATIC_ZIP_COUNT, m_staticZipCount);
  DDX_Control(exchange, IDC_EDIT_OUTPUT, m_editOutput);
  DDX_Control(exchange, IDC_COMBO_DRIVE, m_comboDrive);
}

BOOL CQuorbelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_editOutput.SetWindowText(m_reportPath);
  m_comboDrive.SendMessage(CB_SETCURSEL, 0, 0);
  return TRUE;
}
